function opp = cofil_rgb_to_opponent(rgb)
%COFIL_RGB_TO_OPPONENT  M x N x 3 RGB image to the opponent space of COFIL_OPPONENT.
  [A, offset] = cofil_opponent();
  [m, n, ~] = size(rgb);
  opp = reshape(reshape(double(rgb), m * n, 3) * A' + offset', m, n, 3);
end
