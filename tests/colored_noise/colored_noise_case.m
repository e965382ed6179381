function [noisy, clean, sigma_of] = colored_noise_case(rows, cols, seed)
%COLORED_NOISE_CASE  A crop of camera.png with stationary coloured noise:
%   white noise smoothed more along the rows than along the columns. SIGMA_OF(T)
%   gives the per-coefficient noise standard deviation of the 2-D transform T
%   (spectrum T*B*T') in the stages' orientation (entry (c, r) for (r, c)),
%   measured on a large realisation of the same noise.
  clean = cofil_test_image(rows, cols);
  kernel = [1 3 4 3 1]' * [1 1];
  kernel = kernel / norm(kernel(:)) * (30 / 255);
  randn('seed', seed);
  noisy = clean + conv2(randn(rows + 4, cols + 1), kernel, 'valid');
  randn('seed', seed + 1);
  sample = conv2(randn(516, 513), kernel, 'valid');
  sigma_of = @(T) measured_sigma(sample, T);
end

function s = measured_sigma(sample, T)
  n = size(T, 1);
  acc = zeros(n);
  count = 0;
  for i = 1:n:size(sample, 1) - n + 1
    for j = 1:n:size(sample, 2) - n + 1
      S = double(T) * sample(i:i + n - 1, j:j + n - 1) * double(T)';
      acc = acc + S .^ 2;
      count = count + 1;
    end
  end
  s = single(sqrt(acc / count)');
end
