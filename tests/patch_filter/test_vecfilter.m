% vecfilter (double) and vecfilter_single against the direct reference on grey,
% colour and volume arrays: output shape, values, the same bits for every thread
% count, and a finite result for filter_strength 0.
function test_vecfilter()
  rand('state', 5);
  flat = 0.5 * ones(12, 11);
  flat(:, 7:end) = 0.2;
  % image, patch_radius, neighbour_radius, filter_strength, expected size
  cases = {rand(12, 11), 1, 2, 0.3, [6 5]
           rand(11, 12, 3), 2, 1, 0.5, [5 6 3]
           rand(9, 10, 7), 1, 1, 0.4, [5 6 3]
           flat + 0.01 * rand(12, 11), 1, 1, 0.05, [8 7]};
  for i = 1:rows(cases)
    [I, a, s, h, shape] = cases{i, :};
    V = patchvectors(I, a, 2);
    R = ref_vecfilter(I, V, a, s, h);
    F = vecfilter(I, V, a, s, h, 1);
    Fs = vecfilter_single(single(I), single(V), single(a), single(s), single(h), single(1));
    assert(size(F), shape);
    assert(size(Fs), shape);
    assert(isa(Fs, 'single'));
    assert(F, R, -1e-12);
    assert(double(Fs), R, 2e-5);
    for threads = [2 3 7]
      assert(same_bits(vecfilter(I, V, a, s, h, threads), F), ...
             'case %d: %d threads differ from one (double)', i, threads);
      assert(same_bits(vecfilter_single(single(I), single(V), single(a), single(s), ...
                                        single(h), single(threads)), Fs), ...
             'case %d: %d threads differ from one (single)', i, threads);
    end
  end

  % filter_strength 0 keeps only neighbours with identical patches: on two flat
  % halves, interior pixels away from the edge keep their value exactly.
  V = patchvectors(flat, 1, 1);
  for F = {vecfilter(flat, V, 1, 1, 0, 3), ...
           double(vecfilter_single(single(flat), single(V), single(1), single(1), single(0), single(3)))}
    assert(all(isfinite(F{1}(:))));
    assert(F{1}(:, [1:2, 7]), flat(3:10, [3:4, 9]), 1e-7);
  end
end
