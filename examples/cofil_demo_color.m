function cofil_demo_color(out_dir)
%COFIL_DEMO_COLOR  Denoises the sample photograph astronaut.png (sigma 25 of
%   255 in RGB) in the opponent colour space through both colour stages, prints
%   the PSNR (the noisy image's as the stages get it, not clipped to [0, 1])
%   and writes the noisy (clipped) and denoised images as PNG into OUT_DIR
%   (default: out/ of the current folder).
  if nargin < 1
    out_dir = 'out';
  end
  here = fileparts(mfilename('fullpath'));
  clean = double(imread(fullfile(here, '..', 'data', 'astronaut.png'))) / 255;
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);

  opp = cofil_rgb_to_opponent(noisy);
  tic;
  basic = cofil_thr_color(opp, prof.ht_color{:});
  t_basic = toc;
  tic;
  est_opp = cofil_wiener_color(opp, basic, prof.wiener_color{:});
  t_final = toc;
  basic_rgb = cofil_opponent_to_rgb(basic);
  est = min(max(cofil_opponent_to_rgb(est_opp), 0), 1);

  printf('astronaut.png, sigma 25/255 per RGB channel\n');
  printf('  noisy, unclipped PSNR %6.2f dB\n', cofil_psnr(clean, noisy));
  printf('  first stage      PSNR %6.2f dB  (%.2f s)\n', cofil_psnr(clean, basic_rgb), t_basic);
  printf('  final estimate   PSNR %6.2f dB  (%.2f s)\n', cofil_psnr(clean, est), t_final);

  if ~exist(out_dir, 'dir')
    mkdir(out_dir);
  end
  imwrite(uint8(round(255 * min(max(noisy, 0), 1))), fullfile(out_dir, 'astronaut_noisy.png'));
  imwrite(uint8(round(255 * est)), fullfile(out_dir, 'astronaut_denoised.png'));
  printf('wrote %s and %s\n', fullfile(out_dir, 'astronaut_noisy.png'), ...
         fullfile(out_dir, 'astronaut_denoised.png'));
end
