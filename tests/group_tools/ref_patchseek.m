function [table, dist] = ref_patchseek(I, refs, v, e, t, N2, threshold, parity)
%REF_PATCHSEEK  Brute-force block matcher, written out step by step: the
%   window clipped and shifted inward, slices then rows then columns, the
%   parity filter, strict acceptance and the exchange walk of the sorted list.
  [M, N, D] = size(I);
  R = numel(refs);
  table = zeros(N2, R, 'int32');
  dist = zeros(N2, R, 'single');
  for r = 1:R
    q = double(refs(r)) - 1;
    s = fix(q / (M * N));
    rest = mod(q, M * N);
    col = fix(rest / M);
    row = mod(rest, M);
    if row > M - v || col > N - v
      continue;
    end
    [rlo, rhi] = window(row, e, M - v);
    [clo, chi] = window(col, e, N - v);
    [slo, shi] = window(s, t, D - 1);
    d = [0, 1e38 * ones(1, N2 - 1)];
    idx = [row + col * M + s * M * N + 1, zeros(1, N2 - 1)];
    k = 1;
    limit = threshold;
    B = double(I(row + 1:row + v, col + 1:col + v, s + 1));
    for ss = slo:shi
      for rr = rlo:rhi
        for cc = clo:chi
          if rr == row && cc == col && ss == s
            continue;
          end
          row_differs = mod(rr, 2) ~= mod(row, 2);
          col_differs = mod(cc, 2) ~= mod(col, 2);
          if (parity == 1 && (row_differs || col_differs)) || ...
             (parity == 2 && row_differs == col_differs)
            continue;
          end
          C = double(I(rr + 1:rr + v, cc + 1:cc + v, ss + 1));
          cd = sum((C(:) - B(:)) .^ 2);
          if ~(limit > cd)
            continue;
          end
          if k < N2
            k = k + 1;
          end
          ci = rr + cc * M + ss * M * N + 1;
          for slot = 1:k
            if d(slot) > cd
              [d(slot), cd] = deal(cd, d(slot));
              [idx(slot), ci] = deal(ci, idx(slot));
            end
          end
          if k == N2
            limit = d(N2);
          end
        end
      end
    end
    table(1:k, r) = idx(1:k);
    dist(1:k, r) = d(1:k);
  end
end

function [lo, hi] = window(c, w, last)
  lo = max(0, min(c - w, last - 2 * w));
  hi = min(last, lo + 2 * w);
end
