% REF_VECFILTER  Direct patch-vector filter for the tests, in double: each
% interior pixel becomes the mean of its window weighted by exp(-d2/h^2), the
% pixel itself entering with the largest neighbour weight.
function F = ref_vecfilter(I, V, a, s, h)
  I = double(I);
  V = double(V);
  [M, N, D] = size(I);
  volume = D >= 4;
  H = a + s;
  if volume
    slices = 1 + H:D - H;
    ks = s;
  else
    slices = 1;
    ks = 0;
  end
  column = @(r, c, k) (r - a) + (c - 1 - a) * (M - 2 * a) + volume * (k - 1 - a) * (M - 2 * a) * (N - 2 * a);
  F = zeros(M - 2 * H, N - 2 * H, volume * (D - 2 * H) + ~volume * D);
  for k = slices
    for c = 1 + H:N - H
      for r = 1 + H:M - H
        vp = V(:, column(r, c, k));
        acc = 0;
        wmax = 0;
        wsum = 0;
        for dk = -ks:ks
          for dc = -s:s
            for dr = -s:s
              if dk == 0 && dc == 0 && dr == 0
                continue;
              end
              d2 = sum((vp - V(:, column(r + dr, c + dc, k + dk))) .^ 2);
              w = 1;
              if d2 > 0
                w = exp(-d2 / h ^ 2);
              end
              acc = acc + w * pixel(I, r + dr, c + dc, k + dk, volume);
              wmax = max(w, wmax);
              wsum = wsum + w;
            end
          end
        end
        wc = max(wmax, 1e-15);
        value = (pixel(I, r, c, k, volume) * wc + acc) / (wsum + wc);
        if volume
          F(r - H, c - H, k - H) = value;
        else
          F(r - H, c - H, :) = value;
        end
      end
    end
  end
end

% The pixel's channels (a row) in a colour image, its voxel in a volume.
function v = pixel(I, r, c, k, volume)
  if volume
    v = I(r, c, k);
  else
    v = reshape(I(r, c, :), 1, []);
  end
end
