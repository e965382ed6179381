% MAKE_BENCH_CASES  Writes the benchmark's inputs once, so that every method
% reads the very same noisy data: for each photograph (and the luminance of
% each colour one) and each sigma, the clean image and the noisy image as raw
% column-major float64 (clean.f64, noisy.f64 under OUT_DIR/cases/<case>/), and
% the list of cases in OUT_DIR/cases.tsv. SMOKE makes one 96 x 96 grey and one
% colour crop at sigma 25 only.
function make_bench_cases(data_dir, out_dir, smoke)
  state = warning('off', 'all');  % the sample PNGs carry a harmless colour-profile warning
  camera = double(imread(fullfile(data_dir, 'camera.png'))) / 255;
  astronaut = double(imread(fullfile(data_dir, 'astronaut.png'))) / 255;
  coffee = double(imread(fullfile(data_dir, 'coffee.png'))) / 255;
  warning(state);

  if smoke
    crop = @(im) im(201:296, 201:296, :);
    images = {'camera', 'gray', crop(camera); 'astronaut', 'color', crop(astronaut)};
    sigmas = 25;
  else
    images = {'camera', 'gray', camera; ...
              'astronaut_gray', 'gray', luminance(astronaut); ...
              'coffee_gray', 'gray', luminance(coffee); ...
              'astronaut', 'color', astronaut; ...
              'coffee', 'color', coffee};
    sigmas = [15, 25, 50];
  end

  if ~exist(fullfile(out_dir, 'cases'), 'dir')
    mkdir(fullfile(out_dir, 'cases'));
  end
  fid = fopen(fullfile(out_dir, 'cases.tsv'), 'w');
  fprintf(fid, 'case\timage\tkind\trows\tcols\tchannels\tsigma\n');
  for i = 1:rows(images)
    [name, kind, clean] = images{i, :};
    for sigma = sigmas
      id = sprintf('%s_s%d', name, sigma);
      dir = fullfile(out_dir, 'cases', id);
      if ~exist(dir, 'dir')
        mkdir(dir);
      end
      % One fixed seed, as in the demos: at sigma 25 camera gets the demo's noise.
      noisy = cofil_add_noise(clean, sigma / 255, 0);
      write_f64(fullfile(dir, 'clean.f64'), clean);
      write_f64(fullfile(dir, 'noisy.f64'), noisy);
      fprintf(fid, '%s\t%s\t%s\t%d\t%d\t%d\t%d\n', id, name, kind, rows(clean), ...
              columns(clean), size(clean, 3), sigma);
    end
  end
  fclose(fid);
end

% ITU-R BT.601 luma weights, the usual grey version of an sRGB photograph.
function y = luminance(rgb)
  y = 0.299 * rgb(:, :, 1) + 0.587 * rgb(:, :, 2) + 0.114 * rgb(:, :, 3);
end

function write_f64(path, a)
  fid = fopen(path, 'w');
  fwrite(fid, a, 'double');
  fclose(fid);
end
