function args = group_args(I, table, n, method, threshold)
%GROUP_ARGS  The 15 positional inputs of stackop for image I and a match
%   table: n x n orthonormal DCT blocks (A = D, B = D'), the Haar pair along
%   groups rounded to powers of two, a constant THRESHOLD for every
%   coefficient and group length, a flat window and hard thresholding.
  d = rows(table);
  D = single(cofil_dct_matrix(n));
  coef = cell(1, d);
  for k = 1:d
    coef{k} = single(threshold * ones(n * n, k));
  end
  sz = size(I);
  args = {single(I), [], sz, table, coef, n, D, D', {}, {}, ones(n, 'single'), ...
          struct(), true, 'hard', method};
end
