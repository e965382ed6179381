% stackop: every method on a small crop with known results, the equivalences
% the inputs promise (cache on or off, names in any case, the non-separable
% mode chosen by the matrix shape) and a double-precision rendering of "t".
function test_stackop_methods()
  I = single(cofil_test_image(20, 18));
  n = 4;
  [rr, cc] = ndgrid([1:3:17 17], [1:3:15 15]);
  refs = int32(sub2ind(size(I), rr(:), cc(:)));
  table = patchseek(I, refs, n, 3, 0, 8, 1e9, 0, struct());
  table(6:end, 1) = 0;  % group 1 keeps 5 blocks, 4 with the power-of-two rule
  G = columns(table);
  covered = stackop_call(group_args(I, table, n, 'GetW', 0), 1);
  inside = covered{1} > 0;
  close_to_image = @(E, W) max(abs(E(inside) ./ W(inside) - I(inside))) < 2e-5;

  % Zero thresholds keep every coefficient and leave no noise: weight 1e5,
  % and the weighted sums divide back to the image.
  out = stackop_call(group_args(I, table, n, 't', 0), 5);
  [E, W, W2, counts, used] = out{:};
  assert(close_to_image(E, W) && all(W2(:) == 0));
  assert(all(used == 100000) && all(counts == -1) && isa(E, 'single'));

  % A real threshold against the double-precision rendering.
  args = group_args(I, table, n, 't', 0.12);
  H = cell(1, 8);
  for k = [1 2 4 8]
    H{k} = cofil_haar_matrix(k);
  end
  [E_ref, W_ref, used_ref, margin] = ref_stackop_threshold(I, table, n, args{7}, args{8}, H, ...
                                                   args{11}, args{5});
  assert(margin > 1e-5);  % no coefficient close enough to its threshold to flip
  out = stackop_call(args, 5);
  assert(max(abs(out{1}(:) - E_ref(:))) <= 1e-4 * max(abs(E_ref(:))));
  assert(max(abs(out{2}(:) - W_ref(:))) <= 1e-5 * max(W_ref(:)));
  assert(max(abs(double(out{5}) - used_ref) ./ used_ref) < 1e-5);
  % The same Haar matrices given as cells run the matrix path along the
  % group: equal up to rounding, with the same coefficients kept.
  cells = cellfun(@single, H, 'UniformOutput', false);
  cells{3} = single(eye(3));  % groups of 3 never occur
  by_matrix = stackop_call(cofil_with(args, 9, cells, 10, cells), 5);
  assert(max(abs(by_matrix{1}(:) - E_ref(:))) <= 1e-4 * max(abs(E_ref(:))));
  assert(max(abs(by_matrix{1}(:) - out{1}(:))) <= 1e-5 * max(abs(out{1}(:))));
  assert(max(abs(by_matrix{5} - out{5}) ./ out{5}) < 1e-5);
  % Along a group the forward matrix is applied as F*v and the inverse as
  % G'*t: a cyclic shift, whose inverse is its transpose, not itself, gives
  % the blocks back at threshold 0.
  P = cells;
  for k = [1 2 4 8]
    P{k} = single(circshift(eye(k), 1));
  end
  permuted = stackop_call(cofil_with(group_args(I, table, n, 't', 0), 9, P, 10, P), 2);
  assert(close_to_image(permuted{1}, permuted{2}));
  % PHI reads the forward cell and PHI_T the inverse one: twice the identity
  % forward and half of it back double the spectra and give the blocks back.
  unit = cellfun(@(m) single(eye(rows(m))), cells, 'UniformOutput', false);
  twice = cellfun(@(m) 2 * m, unit, 'UniformOutput', false);
  half = cellfun(@(m) m / 2, unit, 'UniformOutput', false);
  phi = cofil_with(group_args(I, table, n, 'PHI', 0), 9, twice, 10, half);
  doubled = stackop_call(phi, 1){1};
  assert(isequal(doubled, 2 * stackop_call(cofil_with(phi, 9, unit, 10, unit), 1){1}));
  back = stackop_call(cofil_with(phi, 15, 'PHI_T', 1, doubled(:)), 1){1};
  assert(max(abs(back(inside) ./ covered{1}(inside) - I(inside))) < 2e-5);

  % The spectrum cache saves work and changes no bit; names ignore case.
  for method = {'t', 'w', 'g', 'PHI'}
    a = group_args(I, table, n, method{1}, 0.05);
    a{2} = I;
    with_cache = stackop_call(a, 3);
    a{12} = struct('Use2DTBuffers', false, 'NumThreads', 8);
    without = stackop_call(a, 3);
    a{15} = lower(method{1});
    assert(isequal(with_cache, without, stackop_call(a, 3)), method{1});
  end

  % Wiener gains against the image itself with no noise are 1.
  a = group_args(I, table, n, 'w', 0);
  a{2} = I;
  out = stackop_call(a, 5);
  assert(close_to_image(out{1}, out{2}) && all(out{5} == 100000) && all(out{4} == -1));

  % Kept counts: every non-zero coefficient of the 3-D spectra (PHI) at
  % threshold 0, weight 1/count, squared weights; the caller's weights
  % replace them (read from 16 inputs).
  P = stackop_call(group_args(I, table, n, 'PHI', 0), 1){1};
  out = stackop_call(group_args(I, table, n, 'g', 0), 5);
  [E, W, W2, counts, used] = out{:};
  assert(isequal(counts, single(squeeze(sum(sum(P ~= 0, 1), 2)))) && isequal(used, 1 ./ counts));
  assert(close_to_image(E, W));
  weights = single(1:G)';
  with_weights = stackop_call([group_args(I, table, n, 'g', 0), {weights}], 5);
  assert(isequal(with_weights{5}, weights) && isequal(with_weights{4}, counts));
  assert(close_to_image(with_weights{1}, with_weights{2}));
  x = stackop_call([group_args(I, table, n, 'GetW', 0), {weights}], 3);
  assert(isequal(with_weights{2}, x{2}) && max(abs(with_weights{3}(:) - x{3}(:))) < 1e-3);

  % The non-separable mode follows the shape of inv_block_matrix: the
  % equivalent n^2 x n^2 matrices give the same estimate under either name.
  a = group_args(I, table, n, 'g', 0);
  D = a{7};
  a{7} = kron(D, D);    % row-major A*X*B with A = D, B = D'
  a{8} = kron(D', D');  % and B*S*A back
  nonseparable = stackop_call(a, 2);
  a{15} = 'gNonSeparable2D';
  assert(isequal(nonseparable, stackop_call(a, 2)));
  assert(close_to_image(nonseparable{1}, nonseparable{2}));

  % Spectra out and back: PHI gives n^2 x d x G with zero slots past a
  % group's length; PHI_T of them gives the unweighted block sums.
  assert(isequal(size(P), [n * n, 8, G]) && all(all(P(:, 5:8, 1) == 0)));
  a = group_args(I, table, n, 'PHI_T', 0);
  a{1} = P(:);
  back = stackop_call(a, 2);
  assert(close_to_image(back{1}, covered{1}) && all(back{2}(:) == 0));
  assert(isequal(back, stackop_call(cofil_with(a, 15, 'phi_t'), 2)));

  % The weights alone: coverage counts, or the caller's weights and squares.
  out = stackop_call(group_args(I, table, n, 'GetW', 0), 5);
  assert(isequal(out{1}, out{2}, out{3}) && all(out{4} == -1) && all(out{5} == -1));
  assert(max(covered{1}(:)) > 1);

  % No outputs requested: the estimate sums land in ans, as with one output.
  clear ans;
  stackop(group_args(I, table, n, 't', 0){:});
  one = stackop_call(group_args(I, table, n, 't', 0), 1);
  assert(isequal(ans, one{1}));

  % A stack of slices: blocks of every slice stay in it.
  V = cat(3, I, flipud(I));
  refs3 = [refs; refs + numel(I)];
  table3 = patchseek(V, refs3, n, 3, 1, 8, 1e9, 0, struct());
  a = group_args(V, table3, n, 't', 0);
  out = stackop_call(a, 2);
  inside3 = out{2} > 0;
  assert(isequal(size(out{1}), size(V)) && any(table3(:) > numel(I)));
  assert(max(abs(out{1}(inside3) ./ out{2}(inside3) - V(inside3))) < 2e-5);
  flat = stackop_call(cofil_with(a, 3, [size(I) 1], 4, table), 1);
  assert(isequal(size(flat{1}), size(I)));

  % Blocks larger than the image: the matcher's all-zero table names no
  % group, so every method adds nothing and reports -1 per group.
  small = I(1:3, 1:4);
  evalc('empty = patchseek(small, int32([1 2]), n, 1, 0, 8, 1e9, 0, struct());');
  for method = {'t', 'GetW'}
    a = cofil_with(group_args(small, empty, n, method{1}, 0), 13, false);
    out = stackop_call(a, 5);
    assert(all(cellfun(@(o) all(o(:) == 0), out(1:3))) && isequal(size(out{1}), size(small)));
    assert(isequal(out{4}, -ones(2, 1, 'single')) && isequal(out{5}, out{4}), method{1});
  end
end

function out = stackop_call(args, count)
  out = cell(1, count);
  [out{:}] = stackop(args{:});
end
