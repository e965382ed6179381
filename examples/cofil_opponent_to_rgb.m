function rgb = cofil_opponent_to_rgb(opp)
%COFIL_OPPONENT_TO_RGB  Inverse of COFIL_RGB_TO_OPPONENT.
  [A, offset] = cofil_opponent();
  [m, n, ~] = size(opp);
  rgb = reshape((reshape(double(opp), m * n, 3) - offset') * inv(A)', m, n, 3);
end
