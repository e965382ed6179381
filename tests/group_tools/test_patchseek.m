% patchseek against the brute-force reference on small images of few grey
% levels (so that equal distances are common and every distance is exact),
% in 2-D and 3-D, with every parity mode, border references, invalid
% references and both output forms.
function test_patchseek()
  rand('seed', 7);
  for trial = 1:40
    M = 5 + randi(6);
    N = 5 + randi(6);
    D = randi(3);
    I = single(randi([0 3], M, N, D) / 4);
    v = randi(3);
    e = randi([0 4]);
    t = randi([0 2]);
    N2 = randi(12);
    thresholds = [1e9, 2, 0.5, 0, -1];
    threshold = thresholds(randi(numel(thresholds)));
    parity = randi([0 3]);
    refs = int32(randi(M * N * D, 1, 6));
    % (evalc keeps the reports of invalid references out of the log)
    evalc('[T, Dist] = patchseek(I, refs, v, e, t, N2, threshold, parity, struct(''NumThreads'', 4));');
    [T_ref, Dist_ref] = ref_patchseek(I, refs, v, e, t, N2, threshold, parity);
    where = sprintf('trial %d: %dx%dx%d, v %d, e %d, t %d, N2 %d, threshold %g, parity %d', ...
                    trial, M, N, D, v, e, t, N2, threshold, parity);
    assert(isa(T, 'int32') && isa(Dist, 'single'), where);
    assert(isequal(T, T_ref), ['match table differs, ' where]);
    assert(isequal(Dist, Dist_ref), ['distances differ, ' where]);
  end

  % Scalars are truncated toward zero, options of any kind are ignored.
  I = single(randi([0 3], 9, 8) / 4);
  refs = int32([1 12 30]);
  assert(isequal(patchseek(I, refs, 2.9, 3.7, 0, 5.2, 1e9, 1.6, []), ...
                 ref_patchseek(I, refs, 2, 3, 0, 5, 1e9, 1)));

  % One output: only the table.
  T1 = patchseek(I, refs, 2, 2, 0, 4, 1e9, 0, struct());
  [T2, ~] = patchseek(I, refs, 2, 2, 0, 4, 1e9, 0, struct());
  assert(isequal(T1, T2));

  % A reference whose block leaves the image is reported by its position in
  % ref_indices; its column stays zero and the others are matched.
  out = evalc('T = patchseek(I, int32([1 9 20]), 2, 1, 0, 3, 1e9, 0, struct());');
  assert(~isempty(strfind(out, ...
    'Invalid reference block (partially located outside the image). Block index 2')), out);
  assert(isempty(strfind(out, 'Block index 1')) && isempty(strfind(out, 'Block index 3')), out);
  assert(all(T(:, 2) == 0) && T(1, 1) == 1 && T(1, 3) == 20);

  % A block larger than the image: every reference invalid, all zero, one
  % line each.
  out = evalc('T = patchseek(I, int32([1 2]), 10, 1, 0, 3, 1e9, 0, struct());');
  line = 'Invalid reference block (partially located outside the image). Block index %d\n';
  assert(strcmp(out, [sprintf(line, 1), sprintf(line, 2)]), out);
  assert(all(T(:) == 0));
end
