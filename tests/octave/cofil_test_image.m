function img = cofil_test_image(rows, cols)
%COFIL_TEST_IMAGE  A crop of camera.png scaled to [0, 1] (double).
  img = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'camera.png'))) / 255;
  img = img(101:100 + rows, 151:150 + cols);
end
