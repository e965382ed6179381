% Patch vectors of grey, colour and volume arrays match the direct reference,
% and every thread count gives the same bits.
function test_patchvectors()
  rand('state', 3);
  cases = {rand(9, 8), 1; rand(10, 9), 0; rand(9, 7, 3), 2; rand(9, 8, 5), 1; rand(7, 6, 4), 1};
  for i = 1:rows(cases)
    [I, a] = cases{i, :};
    V = patchvectors(I, a, 1);
    R = ref_patchvectors(I, a);
    assert(size(V), size(R));
    assert(V, R, -4 * eps);
    for threads = [2 3 7]
      assert(same_bits(patchvectors(I, a, threads), V), ...
             'case %d: %d threads differ from one', i, threads);
    end
  end
end
