function D = cofil_dct_matrix(n)
%COFIL_DCT_MATRIX  Orthonormal n-point DCT-II matrix (row k holds frequency k).
  [k, x] = ndgrid(0:n-1, 0:n-1);
  D = sqrt(2 / n) * cos((2 * x + 1) .* k * pi / (2 * n));
  D(1, :) = sqrt(1 / n);
end
