function [clean, noisy] = cofil_synthetic_video(M, N, T, sigma, seed)
%COFIL_SYNTHETIC_VIDEO  A textured square moving by one row and two columns per
%   frame over a smooth textured background, and the same video with
%   Gaussian noise of standard deviation SIGMA (fixed seed). Single, [0, 1].
  [jj, ii] = meshgrid(0:N - 1, 0:M - 1);
  background = 0.35 + 0.1 * sin(ii / 5) .* cos(jj / 7);
  s = min(M, N) / 3;
  [sj, si] = meshgrid(0:round(s) - 1, 0:round(s) - 1);
  square = 0.6 + 0.3 * (mod(floor(si / 3) + floor(sj / 3), 2) - 0.5);
  clean = zeros(M, N, T, 'single');
  for t = 1:T
    f = background;
    r0 = mod(2 + (t - 1), M - size(square, 1)) + 1;
    c0 = mod(3 + 2 * (t - 1), N - size(square, 2)) + 1;
    f(r0:r0 + size(square, 1) - 1, c0:c0 + size(square, 2) - 1) = square;
    clean(:, :, t) = single(f);
  end
  rand('seed', seed); randn('seed', seed);
  noisy = clean + single(sigma * randn(M, N, T));
end
