function [clean, noisy] = avi_test_video(H, W, T, sigma)
%AVI_TEST_VIDEO  A crop of the astronaut photograph drifting one pixel per
%   frame (H x W x 3 x T uint8), and the same with Gaussian noise of
%   deviation SIGMA (in byte units), reproducibly.
  img = imread(fullfile(getenv('COFIL_DATA_DIR'), 'astronaut.png'));
  clean = zeros(H, W, 3, T, 'uint8');
  for t = 1:T
    clean(:, :, :, t) = img(101 + t:100 + t + H, 151:150 + W, :);
  end
  randn('seed', 11);
  noisy = uint8(min(255, max(0, round(double(clean) + sigma * randn(size(clean))))));
end
