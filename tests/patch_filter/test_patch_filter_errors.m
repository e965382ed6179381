% Every bad call of patchvectors, vecfilter and vecfilter_single ends in a
% cofil:badInput error, naming the input and quoting what was passed (or
% giving the module's fixed text), and the host keeps working after each. No
% output requested is one output, kept as ans.
function test_patch_filter_errors()
  I = rand(9, 8);
  V = patchvectors(I, 1, 1);
  S = @single;
  bad = 'cofil:badInput';
  % function, inputs, outputs, text in the cofil:badInput message
  calls = {
    'patchvectors', {I, 1}, 1, {bad, 'At least three inputs required.'}
    'patchvectors', {I, 1, 1}, 2, {bad, 'One output required'}
    'patchvectors', {S(I), 1, 1}, 1, {bad, 'Inputs must be double'}
    'patchvectors', {I, int32(1), 1}, 1, {bad, 'Inputs must be double'}
    'patchvectors', {I, 1, 1, 'x'}, 1, {bad, 'Inputs must be double'}
    'patchvectors', {rand(9, 8, 2, 2), 1, 1}, 1, {bad, 'Image must be 2D'}
    'patchvectors', {I, 1, 0}, 1, {bad, 'thread_count'}
    'patchvectors', {I, 1, -3}, 1, {bad, 'thread_count'}
    'patchvectors', {I, 1, 0.5}, 1, {bad, 'thread_count'}
    'patchvectors', {I, 1, NaN}, 1, {bad, 'thread_count'}
    'patchvectors', {I, 1, []}, 1, {bad, 'thread_count'}
    'patchvectors', {I, -1, 1}, 1, {bad, 'patch_radius'}
    'patchvectors', {I, Inf, 1}, 1, {bad, 'patch_radius'}
    'patchvectors', {I, 4, 1}, 1, {bad, 'patch_radius'}
    'patchvectors', {rand(9, 9, 4), 2, 1}, 1, {bad, 'slices'}
    'patchvectors', {I, 1, 1, 1}, 1, {bad, 'takes 3 inputs, got 4'}
    'patchvectors', {I, [1 1], 1}, 1, {bad, 'patch_radius must be a scalar'}
    'patchvectors', {I, -3.5, 1}, 1, {bad, 'got -3.5'}
    'patchvectors', {I, 1, 3e9}, 1, {bad, 'thread_count must be at most 2147483647, the int range (got 3000000000)'}
    'patchvectors', {sparse(I), 1, 1}, 1, {bad, 'image'}
    'patchvectors', {complex(I, I), 1, 1}, 1, {bad, 'image'}
    'vecfilter', {I, V}, 1, {bad, 'At least three inputs required.'}
    'vecfilter', {I, V, 1, 1, 0.1, 1}, 2, {bad, 'One output required'}
    'vecfilter', {S(I), V, 1, 1, 0.1, 1}, 1, {bad, 'Inputs must be double'}
    'vecfilter', {I, V, 1, 1, 0.1, S(1)}, 1, {bad, 'Inputs must be double'}
    'vecfilter', {rand(9, 8, 2, 2), V, 1, 1, 0.1, 1}, 1, {bad, 'Image must be 2D or 3D'}
    'vecfilter', {I, reshape(V, 9, 7, []), 1, 1, 0.1, 1}, 1, {bad, 'input vectors must be 2D'}
    'vecfilter', {I, V, 1}, 1, {bad, 'needs 6 inputs'}
    'vecfilter', {I, V, 1, 1, 0.1}, 1, {bad, 'needs 6 inputs'}
    'vecfilter', {I, V, 1, 1, 0.1, 0}, 1, {bad, 'thread_count'}
    'vecfilter', {I, V, 1, 1, 0.1, -1}, 1, {bad, 'thread_count'}
    'vecfilter', {I, V, 1, -1, 0.1, 1}, 1, {bad, 'neighbour_radius'}
    'vecfilter', {I, V, -1, 1, 0.1, 1}, 1, {bad, 'patch_radius'}
    'vecfilter', {I, V, 1, 1, [], 1}, 1, {bad, 'filter_strength'}
    'vecfilter', {I, V, 1, 3, 0.1, 1}, 1, {bad, 'neighbour_radius'}
    'vecfilter', {I, V(:, 1:end - 1), 1, 1, 0.1, 1}, 1, {bad, 'patch_vectors'}
    'vecfilter', {rand(10, 8), V, 1, 1, 0.1, 1}, 1, {bad, 'patch_vectors'}
    'vecfilter', {I, V, 2, 1, 0.1, 1}, 1, {bad, 'patch_vectors'}
    'vecfilter', {I, sparse(V), 1, 1, 0.1, 1}, 1, {bad, 'patch_vectors'}
    'vecfilter', {I, V, 1, 1, 0.1, 1, 1}, 1, {bad, 'takes 6 inputs, got 7'}
    'vecfilter', {I, V, 1, 1, NaN, 1}, 1, {bad, 'filter_strength'}
    'vecfilter', {I, V, 1, 1, [0.1 0.2], 1}, 1, {bad, 'filter_strength must be a scalar'}
    'vecfilter', {I, V, 1, 1, 0.1, Inf}, 1, {bad, 'thread_count must be finite'}
    'vecfilter_single', {S(I), S(V)}, 1, {bad, 'At least three inputs required.'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(0.1), S(1)}, 2, {bad, 'One output required'}
    'vecfilter_single', {I, V, 1, 1, 0.1, 1}, 1, {bad, 'Inputs must be float'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(0.1), 1}, 1, {bad, 'Inputs must be float'}
    'vecfilter_single', {S(rand(9, 8, 2, 2)), S(V), S(1), S(1), S(0.1), S(1)}, 1, {bad, 'Image must be 2D or 3D'}
    'vecfilter_single', {S(I), S(reshape(V, 9, 7, [])), S(1), S(1), S(0.1), S(1)}, 1, {bad, 'input vectors must be 2D'}
    'vecfilter_single', {S(I), S(V), S(1), S(1)}, 1, {bad, 'needs 6 inputs'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(0.1), S(0)}, 1, {bad, 'thread_count'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(0.1), S(NaN)}, 1, {bad, 'thread_count'}
    'vecfilter_single', {S(I), S(V(:, 2:end)), S(1), S(1), S(0.1), S(1)}, 1, {bad, 'patch_vectors'}
    'vecfilter_single', {complex(S(I), S(I)), S(V), S(1), S(1), S(0.1), S(1)}, 1, {bad, 'image'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(0.1), S(1), S(1)}, 1, {bad, 'takes 6 inputs'}
    'vecfilter_single', {S(I), S(V), S(1), S(1), S(NaN), S(1)}, 1, {bad, 'filter_strength'}
  };
  refused = cell(rows(calls), 3);
  for i = 1:rows(calls)
    [name, inputs, outputs, expected] = calls{i, :};
    refused(i, :) = {@() cofil_call_outputs(outputs, str2func(name), inputs{:}), expected{:}};
  end
  cofil_check_table(refused, {}, @() isequal(patchvectors(I, 1, 2), V));
  assert(size(vecfilter(I, patchvectors(I, 1, 2), 1, 1, 0.1, 2)), [5 4]);

  % No output requested: the result lands in ans.
  patchvectors(I, 1, 1);
  assert(isequal(ans, V));
  vecfilter(I, V, 1, 1, 0.1, 1);
  assert(isequal(ans, vecfilter(I, V, 1, 1, 0.1, 1)));
  vecfilter_single(S(I), S(V), S(1), S(1), S(0.1), S(1));
  assert(isequal(ans, vecfilter_single(S(I), S(V), S(1), S(1), S(0.1), S(1))));
end
