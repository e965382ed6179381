function F = cofil_bior15_2level_matrix()
%COFIL_BIOR15_2LEVEL_MATRIX  8 x 8 matrix of the two-level biorthogonal 1.5
%   butterflies (y = F*x), built by applying them to the unit vectors.
%   As single(F), the fwd_block of 8 x 8 blocks that selects the hard-wired
%   two-level transform of cofil_thr_colored_noise, cofil_thr_sharpen_var and
%   cofil_thr_video6ME_ONE (its elements 3, 12 and 50 sum to 1.2222).
  s = 0.70710677; alpha = 0.08350605; beta = 0.48585334;
  F = zeros(8);
  for j = 1:8
    x = zeros(8, 1); x(j) = 1;
    y = zeros(8, 1);
    y(5) = (x(1) - x(2)) * s; y(6) = (x(3) - x(4)) * s;
    y(7) = (x(5) - x(6)) * s; y(8) = (x(7) - x(8)) * s;
    p0 = (x(1) + x(2)) * beta + (((x(8) + x(3)) - x(7)) - x(4)) * alpha;
    p1 = (x(4) + x(3)) * beta + (((x(5) + x(2)) - x(1)) - x(6)) * alpha;
    p2 = (x(6) + x(5)) * beta + (((x(7) + x(4)) - x(3)) - x(8)) * alpha;
    p3 = (x(7) + x(8)) * beta + (((x(6) + x(1)) - x(5)) - x(2)) * alpha;
    y(1) = p0 + p1; y(2) = p2 + p3; y(3) = p0 - p1; y(4) = p2 - p3;
    F(:, j) = y;
  end
end
