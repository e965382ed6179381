function cofil_demo(out_dir)
%COFIL_DEMO  Denoises the sample photograph camera.png (sigma 25 of 255) through
%   both stages, prints the PSNR of the noisy image (as the stages get it, not
%   clipped to [0, 1]), of the basic and of the final image, and writes the
%   noisy (clipped) and denoised images as PNG into OUT_DIR
%   (default: out/ of the current folder).
  if nargin < 1
    out_dir = 'out';
  end
  here = fileparts(mfilename('fullpath'));
  clean = double(imread(fullfile(here, '..', 'data', 'camera.png'))) / 255;
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);

  tic;
  basic = cofil_thr(noisy, prof.ht{:});
  t_basic = toc;
  tic;
  est = cofil_wiener(noisy, basic, prof.wiener{:});
  t_final = toc;

  printf('camera.png, sigma 25/255\n');
  printf('  noisy, unclipped PSNR %6.2f dB\n', cofil_psnr(clean, noisy));
  printf('  first stage      PSNR %6.2f dB  (%.2f s)\n', cofil_psnr(clean, basic), t_basic);
  printf('  final estimate   PSNR %6.2f dB  (%.2f s)\n', cofil_psnr(clean, est), t_final);

  if ~exist(out_dir, 'dir')
    mkdir(out_dir);
  end
  imwrite(uint8(round(255 * min(max(noisy, 0), 1))), fullfile(out_dir, 'camera_noisy.png'));
  imwrite(uint8(round(255 * double(est))), fullfile(out_dir, 'camera_denoised.png'));
  printf('wrote %s and %s\n', fullfile(out_dir, 'camera_noisy.png'), ...
         fullfile(out_dir, 'camera_denoised.png'));
end
