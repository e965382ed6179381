function p = avi_video_profile(block_size, sigma)
%AVI_VIDEO_PROFILE  A small parameter set for the video-file stages: an
%   orthonormal DCT pair, flat weights and window, a 5-frame window.
  D = single(cofil_dct_matrix(block_size));
  p.fwd_group = {};
  p.inv_group = {};
  p.step = 3;
  p.block_size = block_size;
  p.max_group_size = 16;
  p.threshold_factor = 2.7;
  p.match_threshold = 0.5;
  p.search_radius = 5;
  p.sigma = sigma / 255;
  p.sparse_count_threshold = 0;
  p.fwd_block = D;
  p.inv_block = D;
  p.coeff_weights = ones(block_size, 'single');
  p.static_threshold = 0.02;
  p.window = ones(block_size);
  p.predict_radius = 2;
  p.temporal_window = 3;
  p.best_per_frame = 2;
  p.skip_grouped = 0;
  p.wiener_match_threshold = 0.2;
  p.table = int32(min(255, floor((0:65535) / 65536 * 255 + 0.5)));
end
