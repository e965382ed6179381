function noisy = cofil_add_noise(clean, sigma, seed)
%COFIL_ADD_NOISE  CLEAN plus Gaussian noise of standard deviation SIGMA from a
%   fixed seed, so every run and every method sees the same noisy image.
  randn('state', seed);
  noisy = clean + sigma * randn(size(clean));
end
