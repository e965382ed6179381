% REF_PATCHVECTORS  Direct patch vectors for the tests: every interior pixel's
% patch times the square root of the normalised Gaussian window.
function V = ref_patchvectors(I, a)
  n = 2 * a + 1;
  [M, N, D] = size(I);
  volume = D >= 4;
  [dr, dc, dk] = ndgrid(-a:a);
  if volume
    r2 = dr .^ 2 + dc .^ 2 + dk .^ 2;
    slices = 1 + a:D - a;
  else
    r2 = dr(:, :, 1) .^ 2 + dc(:, :, 1) .^ 2;
    slices = 1;
  end
  G = exp(-r2 / (2 * (n / 4) ^ 2));
  W = sqrt(G(:) / (sum(G(:)) + 1e-15));
  if ~volume
    W = repmat(W, D, 1);
  end
  V = zeros(numel(W), 0);
  for k = slices
    for c = 1 + a:N - a
      for r = 1 + a:M - a
        if volume
          P = I(r - a:r + a, c - a:c + a, k - a:k + a);
        else
          P = I(r - a:r + a, c - a:c + a, :);
        end
        V(:, end + 1) = W .* P(:);
      end
    end
  end
end
