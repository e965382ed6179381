% stackop's call-out to a function of the caller, on the blocks ("e") and on
% the 3-D spectra ("ef"), and the calls whose function fails or returns what
% cannot be read: a warning per group, nothing added, the host goes on.
function test_stackop_callout()
  I = single(cofil_test_image(16, 16));
  n = 4;
  [rr, cc] = ndgrid([1:4:13 13], [1:4:13 13]);
  table = patchseek(I, int32(sub2ind(size(I), rr(:), cc(:))), n, 2, 0, 4, 1e9, 0, struct());
  G = columns(table);
  coverage = stackop_call(group_args(I, table, n, 'GetW', 0), 1){1};
  inside = coverage > 0;

  % "e": the function sees the blocks (second stack from second_source).
  a = [cofil_with(group_args(I, table, n, 'e', 0), 2, 2 * I), {[], 'group_echo'}];
  out = stackop_call(a, 5);
  assert(max(abs(out{1}(inside) ./ coverage(inside) - I(inside))) < 1e-6);
  assert(isequal(out{2}, coverage) && max(abs(out{3}(:) - 2 * out{1}(:))) < 1e-5);
  assert(all(out{4} == 4) && all(out{5} == -1));
  % Without a second source the second stack is zero.
  out = stackop_call(cofil_with(a, 2, []), 3);
  assert(all(out{3}(:) == 0));

  % "ef": the spectra back unchanged give the blocks, weighted 1 / count.
  a = [group_args(I, table, n, 'ef', 0), {[], 'group_echo'}];
  out = stackop_call(a, 5);
  assert(max(abs(out{1}(inside) ./ out{2}(inside) - I(inside))) < 2e-5);
  assert(all(out{4} == 4) && all(out{5} == single(0.25)));
  weights = single(1:G)';
  out = stackop_call(cofil_with(a, 16, weights), 5);
  assert(isequal(out{5}, weights));

  % A function that fails, or returns double stacks: one warning per group,
  % with an identifier a script can catch or silence; zero sums, -1 counts;
  % the next call works.
  for f = {'group_fails', 'cofil:callbackFailed'; 'group_wrong_class', 'cofil:badCallbackResult'}'
    for method = {'e', 'ef'}
      a = [group_args(I, table, n, method{1}, 0), {[], f{1}}];
      lastwarn('');
      text = evalc('out = stackop_call(a, 5);');
      [message, id] = lastwarn();
      assert(~isempty(message), [f{1} ' ' method{1}]);
      warnings = numel(strfind(text, 'warning: ')) - numel(strfind(text, 'warning: called from'));
      assert(warnings == G, text);
      assert(all(cellfun(@(o) all(o(:) == 0), out(1:3))));
      assert(all(out{4} == -1) && all(out{5} == -1));
      assert(strcmp(id, f{2}), id);
      state = warning('off', f{2});
      text = evalc('stackop_call(a, 1);');
      warning(state);
      assert(isempty(strfind(text, 'warning: ')), text);
    end
  end
  out = stackop_call([group_args(I, table, n, 'e', 0), {[], 'group_echo'}], 1);
  assert(any(out{1}(:) ~= 0));
  % A variable of the function's name where stackop is called hides the
  % function from exist(name) but not from the call: the name is accepted.
  group_echo = 0;
  E = stackop(group_args(I, table, n, 'e', 0){:}, [], 'group_echo');
  assert(isequal(E, out{1}) && group_echo == 0);
  % A variable that is no function is refused like any unknown name.
  not_a_function = 1;
  try
    stackop(group_args(I, table, n, 'e', 0){:}, [], 'not_a_function');
    error('test:noError', 'a variable name was taken for a function');
  catch err
    assert(strcmp(err.identifier, 'cofil:badInput'), err.message);
  end
  assert(not_a_function == 1);
end

function out = stackop_call(args, count)
  out = cell(1, count);
  [out{:}] = stackop(args{:});
end
