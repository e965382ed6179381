function [E, W, used, margin] = ref_stackop_threshold(I, table, n, A, B, H, K, T)
%REF_STACKOP_THRESHOLD  Method "t" in double precision: for every group the
%   spectra A*X*B of its blocks, H{k} along the group, hard thresholding at
%   T{k} (n^2 x k, coefficient r*n + c of slot i at (r*n + c + 1, i)), the
%   way back, and the weight 1 / max(sum of the kept T.^2, 1e-5) times K.
%   MARGIN is the closest any coefficient comes to its threshold, below
%   which single precision may decide otherwise.
  [M, N] = size(I);
  E = zeros(M, N);
  W = zeros(M, N);
  G = columns(table);
  used = -ones(G, 1);
  margin = Inf;
  A = double(A); B = double(B); K = double(K);
  for g = 1:G
    idx = double(table(:, g));
    k = find(idx == 0, 1) - 1;
    if isempty(k), k = numel(idx); end
    k = 2 ^ floor(log2(k));
    S = zeros(n * n, k);
    for i = 1:k
      [r, c] = ind2sub([M N], idx(i));
      X = double(I(r:r + n - 1, c:c + n - 1));
      Si = A * X * B;
      S(:, i) = reshape(Si.', [], 1);  % row by row
    end
    S3 = S * double(H{k}).';
    t = double(T{k});
    keep = S3 > t | S3 < -t;
    margin = min(margin, min(abs(abs(S3(:)) - t(:))));
    S3(~keep) = 0;
    w = 1 / max(sum(keep(:) .* t(:) .^ 2), 1e-5);
    used(g) = w;
    S = S3 * double(H{k});
    for i = 1:k
      [r, c] = ind2sub([M N], idx(i));
      X = B * reshape(S(:, i), n, n).' * A;
      E(r:r + n - 1, c:c + n - 1) += w * K .* X;
      W(r:r + n - 1, c:c + n - 1) += w * K;
    end
  end
end
