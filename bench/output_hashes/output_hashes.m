% OUTPUT_HASHES  Prints one MD5 per output of every block-matching module on
% fixed inputs (seeded noise on crops of the sample photographs, a synthetic
% video, a small AVI file), hashed over the output's raw bytes. Two builds that
% print the same lines produce the same bits. Run it through run.sh.
function output_hashes()
  warning('off', 'all');  % keep the image readers' notes out of the listing
  sigma = 25 / 255;
  camera = double(imread(data_file('camera.png'))) / 255;
  noisy = cofil_add_noise(camera, sigma, 0);
  prof = cofil_default_profile(sigma);

  % Grayscale pair: the example's profile (fixed 8 x 8 paths), the same with
  % a full search at every reference, the general routines fed matrices no
  % fingerprint names, odd block sizes, the prefilter and group matrices.
  full_ht = cofil_with(prof.ht, 8, 19, 16, 3, 17, 1);
  full_wie = cofil_with(prof.wiener, 7, 19, 14, 3, 15, 1);
  gray_pair('gray default 512', noisy, prof.ht, prof.wiener);
  gray_pair('gray full search 512', noisy, full_ht, full_wie);
  W = cofil_bior15_matrix();
  D = single(cofil_dct_matrix(8));
  Dg = D;
  Dg(8, :) = -Dg(8, :);
  general_ht = cofil_with(prof.ht, 11, single(W), 12, single(inv(W)'));
  general_ht{11}(1, 1) = general_ht{11}(1, 1) * (1 + eps('single'));
  general_wie = cofil_with(prof.wiener, 10, Dg, 11, Dg);
  crop = noisy(101:228, 151:278);
  gray_pair('gray general 128', crop, general_ht, general_wie);
  gray_pair('gray general full search 128', crop, cofil_with(general_ht, 8, 19, 16, 3, 17, 1), ...
            cofil_with(general_wie, 7, 19, 14, 3, 15, 1));
  for n = [4 5 7 9]
    [ht, wie] = cofil_small_profile(n, sigma);
    gray_pair(sprintf('gray small n%d', n), crop(1:70, 1:75), ht, wie);
  end
  haar = cell(1, 16);
  for k = [1 2 4 8 16 32]
    haar{k} = single(cofil_haar_matrix(k));
  end
  gray_pair('gray group matrices', crop, cofil_with(general_ht, 1, haar, 13, haar), ...
            cofil_with(general_wie, 1, haar, 12, haar));
  hash_line('cofil_thr prefilter', cofil_thr(crop, cofil_with(prof.ht, 5, 1.5){:}));
  hash_line('cofil_thr prefilter general', cofil_thr(crop, cofil_with(general_ht, 5, 1.5){:}));

  % Colour pair on a crop of the coffee photograph.
  rgb = double(imread(data_file('coffee.png'))) / 255;
  rgb = cofil_add_noise(rgb(51:178, 101:240, :), sigma, 1);
  b = cofil_thr_color(rgb, prof.ht_color{:});
  hash_line('cofil_thr_color', b);
  hash_line('cofil_wiener_color', cofil_wiener_color(rgb, b, prof.wiener_color{:}));
  [ht, wie] = cofil_small_profile(8, sigma);
  ht_c = [ht(1:4), {[]}, ht(6:14), {[], [], [1 0.7 0.6]}, ht(15:17)];
  wie_c = [wie(1:12), {[], [], [1 0.7 0.6]}, wie(13:15)];
  b = cofil_thr_color(rgb, ht_c{:});
  hash_line('cofil_thr_color small', b);
  hash_line('cofil_wiener_color small', cofil_wiener_color(rgb, b, wie_c{:}));

  % Coloured-noise pair.
  [cn_noisy, ~, sigma_of] = colored_noise_case(128, 128, 7);
  F = cofil_bior15_2level_matrix();
  ht_sigma = sigma_of(F);
  wie_sigma = sigma_of(D);
  [ht, wie] = colored_profile(F, ht_sigma, wie_sigma, mean(double(ht_sigma(:)) .^ 2));
  b = cofil_thr_colored_noise(cn_noisy, ht{:});
  hash_line('cofil_thr_colored_noise', b);
  hash_line('cofil_wiener_colored_noise', cofil_wiener_colored_noise(cn_noisy, b, wie{:}));
  [ht, wie] = colored_profile(D, sigma_of(D), wie_sigma, mean(double(ht_sigma(:)) .^ 2));
  b = cofil_thr_colored_noise(cn_noisy, cofil_with(ht, 17, 1){:});
  hash_line('cofil_thr_colored_noise dct full search', b);
  hash_line('cofil_wiener_colored_noise full search', ...
            cofil_wiener_colored_noise(cn_noisy, b, cofil_with(wie, 15, 1){:}));

  % Sharpening.
  hash_line('cofil_thr_sharpen_var', cofil_thr_sharpen_var(crop, sharpen_profile(sigma, 0.85){:}));
  hash_line('cofil_thr_sharpen_var full search', ...
            cofil_thr_sharpen_var(crop, cofil_with(sharpen_profile(sigma, 0.85), 17, 1){:}));

  % Video pairs on a synthetic moving video.
  [~, video] = cofil_synthetic_video(48, 64, 7, 20 / 255, 1);
  for n = [7 8]
    [ht, wie] = cofil_video_profile(n, 20 / 255, 5);
    b = cofil_thr_video(video, ht{:});
    hash_line(sprintf('cofil_thr_video n%d', n), b);
    hash_line(sprintf('cofil_wiener_video n%d', n), cofil_wiener_video(video, b, wie{:}));
    b = cofil_thr_video6ME_ONE(video, ht{:});
    hash_line(sprintf('cofil_thr_video6ME_ONE n%d', n), b);
    hash_line(sprintf('cofil_wiener_video6ME_ONE n%d', n), cofil_wiener_video6ME_ONE(video, b, wie{:}));
  end

  % Video-file pair on a small AVI file.
  dir = tempname();
  mkdir(dir);
  f = @(name) fullfile(dir, name);
  [~, frames] = avi_test_video(48, 64, 5, 20);
  avi_write_frames(f('noisy.avi'), frames);
  p = avi_video_profile(8, 20);
  avi_thr_call(f('noisy.avi'), f('basic.avi'), p);
  hash_line('cofil_thr_video_c', file_bytes(f('basic.avi')));
  avi_wiener_call(f('noisy.avi'), f('basic.avi'), f('final.avi'), p);
  hash_line('cofil_wiener_video_c', file_bytes(f('final.avi')));
  q = p;
  q.fwd_block = Dg;
  q.inv_block = Dg;
  avi_thr_call(f('noisy.avi'), f('basic_g.avi'), q);
  hash_line('cofil_thr_video_c general', file_bytes(f('basic_g.avi')));
  avi_wiener_call(f('noisy.avi'), f('basic_g.avi'), f('final_g.avi'), q);
  hash_line('cofil_wiener_video_c general', file_bytes(f('final_g.avi')));
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');

  % Group tools: the block matcher and the group filters on its table.
  I = single(crop(1:60, 1:64));
  [rr, cc] = ndgrid([1:3:53 53], [1:3:57 57]);
  refs = int32(sub2ind(size(I), rr(:), cc(:)));
  [table, dist] = patchseek(I, refs, 8, 7, 0, 16, 1e9, 0, struct());
  hash_line('patchseek table', table);
  hash_line('patchseek distances', dist);
  [table2, dist2] = patchseek(I, refs, 5, 4, 1, 8, 0.5, 2, struct());
  hash_line('patchseek parity', table2);
  hash_line('patchseek parity distances', dist2);
  for method = {'t', 'w', 'g'}
    out = cell(1, 5);
    args = group_args(I, table, 8, method{1}, 0.1);
    args{2} = I;  % the Wiener method's second stack
    [out{:}] = stackop(args{:});
    for k = 1:5
      hash_line(sprintf('stackop %s output %d', method{1}, k), out{k});
    end
  end
end

function gray_pair(name, noisy, ht, wie)
  basic = cofil_thr(noisy, ht{:});
  hash_line(['cofil_thr ' name], basic);
  hash_line(['cofil_wiener ' name], cofil_wiener(noisy, basic, wie{:}));
end

function hash_line(name, x)
  printf('%-45s %s %s\n', name, hash('md5', char(typecast(x(:), 'uint8'))'), ...
         mat2str(size(x)));
end

function b = file_bytes(path)
  fid = fopen(path, 'rb');
  b = uint8(fread(fid, Inf, 'uint8=>uint8'));
  fclose(fid);
end

function p = data_file(name)
  p = fullfile(getenv('COFIL_DATA_DIR'), name);
end
