function W = cofil_bior15_matrix()
%COFIL_BIOR15_MATRIX  8 x 8 matrix of the three-level biorthogonal 1.5
%   butterflies (y = W*x): the two-level ones of COFIL_BIOR15_2LEVEL_MATRIX,
%   then a third level on their two coarsest outputs.
%   Its elements 3, 12 and 50 sum to 1.1145, so as a fwd_block it runs
%   through the matrix path, not the hard-wired three-level transform.
  s = 0.70710677;
  W = cofil_bior15_2level_matrix();
  u = W(2, :) * s;
  v = W(1, :) * s;
  W(1, :) = u + v;
  W(2, :) = u - v;
end
