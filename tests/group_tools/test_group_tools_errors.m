% Every bad call of patchseek and stackop stops before any work with a
% cofil:badInput error that names the input and quotes what was passed (or
% gives the module's fixed text), and the host keeps working after each;
% flags given as numbers mean what the same logical means, and an input the
% method does not read is not checked.
function test_group_tools_errors()
  I = single(cofil_test_image(12, 10));
  S = struct();
  seek = {I, int32([1 14]), 3, 2, 0, 4, 1e9, 0, S};
  table = patchseek(seek{:});
  base = group_args(I, table, 3, 't', 0.1);
  base{8} = base{7}';
  bad = 'cofil:badInput';
  with = @cofil_with;
  odd = table;
  odd(4, :) = 0;  % groups of 3 blocks
  short = table(:, 1);
  short(2) = 12;  % top-left pixel in the last row: the block leaves the image
  wiener = with(base, 15, 'w');
  callout = with(base, 15, 'e');
  H = {single(1), single(cofil_haar_matrix(2)), single(eye(3)), single(cofil_haar_matrix(4))};
  cells = with(base, 9, H, 10, H);
  A_nan = base{7};
  A_nan(5) = NaN;
  B_inf = base{8};
  B_inf(9) = Inf;
  K_nan = base{11};
  K_nan(9) = NaN;
  [H_nan, H_inf] = deal(H);
  H_nan{4}(6) = NaN;
  H_inf{4}(1) = -Inf;
  getw = with(base, 15, 'GetW');
  none = zeros(4, 2, 'int32');  % a table of no groups
  long = repmat('abcdefghij', 1, 50);  % a name that makes a message of over 600 characters
  big = single(zeros(128));  % one group of 32768 blocks of 128 x 128
  huge = {big, [], size(big), ones(32768, 1, 'int32'), {}, 128, [], [], {}, {}, [], S, true, ...
          'hard', 'GetW'};

  calls = {
    % module, inputs, outputs, text in the cofil:badInput message
    'patchseek', seek(1:8), 0, {bad, '9 inputs'}
    'patchseek', with(seek, 1, double(I)), 0, {bad, 'image'}
    'patchseek', with(seek, 1, complex(I, I)), 0, {bad, 'image'}
    'patchseek', with(seek, 1, single(rand(4, 4, 2, 2))), 0, {bad, 'Input array should be 2D or 3D'}
    'patchseek', with(seek, 2, [1 14]), 0, {bad, 'ref_indices'}
    'patchseek', with(seek, 2, int32([1 0])), 0, {bad, 'ref_indices'}
    'patchseek', with(seek, 2, int32(121)), 0, {bad, 'ref_indices'}
    'patchseek', with(seek, 3, 0), 0, {bad, 'block_size'}
    'patchseek', with(seek, 3, NaN), 0, {bad, 'block_size'}
    'patchseek', with(seek, 3, []), 0, {bad, 'block_size'}
    'patchseek', with(seek, 3, single(3)), 0, {bad, 'block_size'}
    'patchseek', with(seek, 4, Inf), 0, {bad, 'search_radius'}
    'patchseek', with(seek, 5, 3e10), 0, {bad, 'slice_radius'}
    'patchseek', with(seek, 4, -3), 0, {bad, 'search_radius must be at least 0 (got -3)'}
    'patchseek', with(seek, 5, -1), 0, {bad, 'slice_radius must be at least 0 (got -1)'}
    'patchseek', with(seek, 4, -0.4), 0, {bad, 'search_radius must be at least 0 (got -0.4)'}
    'patchseek', with(seek, 5, -0.9), 0, {bad, 'slice_radius must be at least 0 (got -0.9)'}
    'patchseek', with(seek, 6, 0.5), 0, {bad, 'max_group_size'}
    'patchseek', with(seek, 6, 6e8), 0, {bad, 'max_group_size is too large (got 600000000)'}
    % One past the most 4-byte elements one buffer holds, (2^31 - 1 - 40) / 4.
    'patchseek', with(seek, 6, 536870902), 0, {bad, 'max_group_size is too large (got 536870902)'}
    'patchseek', with(seek, 7, int8(1)), 0, {bad, 'match_threshold'}
    'stackop', base(1:14), 0, {bad, '15 inputs'}
    'stackop', with(base, 3, 12), 0, {bad, 'Input array should be 2D or 3D'}
    'stackop', with(base, 3, [12 10 1 1]), 0, {bad, 'Input array should be 2D or 3D'}
    'stackop', with(base, 3, int32([12 10])), 0, {bad, 'image_size'}
    'stackop', with(base, 3, [12 0]), 0, {bad, 'image_size'}
    'stackop', with(base, 3, sparse([12 10])), 0, {bad, 'image_size'}
    'stackop', with(base, 4, double(table)), 0, {bad, 'match_table'}
    'stackop', with(base, 4, int32(121)), 0, {bad, 'match_table'}
    'stackop', with(base, 4, short), 0, {bad, 'match_table'}
    'stackop', with(base, 4, int32(-3)), 0, {bad, 'match_table'}
    'stackop', with(base, 6, 0), 0, {bad, 'block_size'}
    'stackop', with(base, 6, 11), 0, {bad, 'block_size'}
    'stackop', with(base, 4, zeros(4, 2, 'int32'), 6, 1e5), 0, {bad, 'block_size'}
    'stackop', huge, 0, {bad, 'block_size^2 times the largest group (32768) is too large'}
    'stackop', with(base, 7, double(base{7})), 0, {bad, 'fwd_block_matrix'}
    'stackop', with(base, 7, base{7}(1:2, :)), 0, {bad, 'fwd_block_matrix'}
    'stackop', with(base, 8, single(eye(9))), 0, {bad, 'fwd_block_matrix'}
    'stackop', with(base, 7, A_nan), 0, {bad, 'fwd_block_matrix(5) must be finite (got NaN)'}
    'stackop', with(base, 15, 'PHI_T', 1, single(ones(9 * 4 * 2, 1)), 8, B_inf), ...
      0, {bad, 'inv_block_matrix(9) must be finite (got Inf)'}
    'stackop', with(cells, 9, H_nan), 0, {bad, 'fwd_group_transforms{4}(6) must be finite (got NaN)'}
    'stackop', with(cells, 10, H_inf), 0, {bad, 'inv_group_transforms{4}(1) must be finite (got -Inf)'}
    'stackop', with(base, 9, single(1)), 0, {bad, 'fwd_group_transforms'}
    'stackop', with(base, 9, {single(1)}, 10, {single(1)}), 0, {bad, 'fwd_group_transforms{4}'}
    'stackop', with(base, 9, {1, 1, 1, single(eye(3))}, 10, {1, 1, 1, single(eye(3))}), ...
      0, {bad, 'fwd_group_transforms{4}'}
    'stackop', with(base, 4, odd, 13, false), 0, {bad, 'pow2_groups'}
    'stackop', with(base, 5, single(1)), 0, {bad, 'coef_thresholds'}
    'stackop', with(base, 5, base{5}(1:3)), 0, {bad, 'coef_thresholds{4}'}
    'stackop', with(base, 5, with(base{5}, 2, single(ones(9, 3)))), 0, {bad, 'coef_thresholds{2}'}
    'stackop', with(base, 11, []), 0, {bad, 'kaiser_window'}
    'stackop', with(base, 11, ones(3)), 0, {bad, 'kaiser_window'}
    'stackop', with(base, 11, ones(4, 'single')), 0, {bad, 'kaiser_window'}
    'stackop', with(base, 11, K_nan), 0, {bad, 'kaiser_window(9) must be finite (got NaN)'}
    'stackop', with(base, 15, 'ef', 11, zeros(3, 'single')), 0, {bad, 'kaiser_window must hold an element that is not 0'}
    'stackop', with(base, 1, []), 0, {bad, 'source'}
    'stackop', with(base, 1, I(:)), 0, {bad, 'source'}
    'stackop', with(base, 1, complex(I, I)), 0, {bad, 'source'}
    'stackop', with(base, 1, I(1:6, :)), 0, {bad, 'source'}
    'stackop', with(base, 1, [I; I(1, :)]), 0, {bad, 'source must be an image of image_size, 12 x 10 (got 13 x 10 single)'}
    'stackop', with(base, 1, reshape(I, 6, 20)), 0, {bad, 'source must be an image of image_size'}
    'stackop', with(wiener, 2, [I; I(1, :)]), 0, {bad, 'second_source must be an image of image_size'}
    % An image_size that needs more values than a source holds, named before
    % the table is read against it (at 13 x 10 its index 26 leaves the image).
    'stackop', with(base, 3, [13 10]), 0, {bad, 'source must hold at least the 130 values of image_size 13 x 10 (got 12 x 10 single)'}
    'stackop', with(base, 3, [12 11]), 0, {bad, 'source must hold at least the 132 values of image_size 12 x 11 (got 12 x 10 single)'}
    'stackop', with(base, 3, [12 10 2]), 0, {bad, 'source must hold at least the 240 values of image_size 12 x 10 x 2 (got 12 x 10 single)'}
    'stackop', with(wiener, 1, [I; I(1, :)], 2, I, 3, [13 10]), 0, {bad, 'second_source must hold at least the 130 values of image_size 13 x 10 (got 12 x 10 single)'}
    'stackop', with(base, 15, 'PHI_T', 1, I(1:6, :)), 0, {bad, 'source must be a single column of stacked 3-D spectra for PHI_T (got 6 x 10 single)'}
    % An image source is held to image_size under every method, with groups
    % in the table or without.
    'stackop', with(base, 15, 'PHI_T', 4, none, 1, I(:, 1:5)), 0, {bad, 'source must hold at least the 120 values of image_size 12 x 10 (got 12 x 5 single)'}
    'stackop', with(base, 15, 'PHI_T', 4, none, 1, [I; I(1, :)]), 0, {bad, 'source must be an image of image_size, 12 x 10 (got 13 x 10 single)'}
    'stackop', with(base, 15, 'PHI_T', 1, single(ones(9 * 4 * 2, 1)), 2, I(:, 1:5)), 0, {bad, 'second_source must hold at least the 120 values of image_size 12 x 10 (got 12 x 5 single)'}
    'stackop', with(getw, 4, none, 1, I(:, 1:5)), 0, {bad, 'source must hold at least the 120 values of image_size 12 x 10 (got 12 x 5 single)'}
    'stackop', with(base, 15, 'PHI_T'), 0, {bad, 'source'}
    'stackop', with(base, 15, 'PHI_T', 1, single(ones(9 * 4, 1))), 0, {bad, 'source'}
    'stackop', wiener, 0, {bad, 'second_source'}
    'stackop', with(wiener, 2, I(:)), 0, {bad, 'second_source'}
    'stackop', with(base, 15, 'GetW', 2, single(ones(3))), 0, {bad, 'second_source'}
    'stackop', with(base, 15, 7), 0, {bad, 'method'}
    'stackop', with(base, 15, 'tt'), 0, {bad, 'Processing method unknown! method must be t, w, g, gNonSeparable2D, PHI, PHI_T, GetW, e or ef, in any case (got ''tt'')'}
    'stackop', with(base, 15, long), 0, {bad, ['Processing method unknown! method must be t, w, g, gNonSeparable2D, PHI, PHI_T, GetW, e or ef, in any case (got ''' long ''').']}
    'stackop', [with(base, 15, 'g'), {single(1)}], 0, {bad, 'group_weights'}
    'stackop', with(base, 13, 'yes'), 0, {bad, 'pow2_groups must be a logical or real numeric'}
    'stackop', with(base, 13, [true true]), 0, {bad, 'pow2_groups'}
    'stackop', with(base, 13, complex(1, 1)), 0, {bad, 'pow2_groups'}
    'stackop', with(base, 12, struct('Use2DTBuffers', 'no')), 0, {bad, 'Use2DTBuffers'}
    'stackop', with(base, 14, 1), 0, {bad, 'threshold_type must be text'}
    'stackop', [with(base, 15, 'g'), {ones(2, 1)}], 0, {bad, 'group_weights'}
    'stackop', [with(base, 15, 'GetW'), {int32([1 1])}], 0, {bad, 'group_weights'}
    'patchseek', [seek, {1}], 1, {bad, 'takes 9 inputs, got 10'}
    'patchseek', seek, 3, {bad, 'returns at most 2 outputs; 3 were requested'}
    'stackop', [base, {[], [], 1}], 1, {bad, 'takes at most 17 inputs, got 18'}
    'stackop', base, 6, {bad, 'returns at most 5 outputs; 6 were requested'}
    'patchseek', with(seek, 3, 0.5), 1, {bad, 'block_size must be at least 1 (got 0.5)'}
    'stackop', with(base, 6, -3), 1, {bad, 'block_size must be at least 1 (got -3)'}
    'stackop', with(base, 7, double(base{7})), 1, {bad, 'got 3 x 3 double and 3 x 3 single'}
    'stackop', callout, 0, {bad, 'callback_name'}
    'stackop', [callout, {[], 12}], 0, {bad, 'callback_name'}
    'stackop', [callout, {[], 'no_such_group_function'}], 0, {bad, 'callback_name must name a function the host can call (got ''no_such_group_function'')'}
    'stackop', [callout, {[], @group_echo}], 0, {bad, 'callback_name must be a char array (got 1 x 1 function_handle)'}
  };
  refused = cell(rows(calls), 3);
  for i = 1:rows(calls)
    [name, inputs, outputs, expected] = calls{i, :};
    refused(i, :) = {@() cofil_call_outputs(outputs, str2func(name), inputs{:}), expected{:}};
  end
  % Flags take a logical or any real numeric scalar, non-zero (NaN too)
  % meaning true.
  sums = @(args) stackop_sums(args);
  same = {
    @() sums(with(base, 4, odd, 13, 1)), @() sums(with(base, 4, odd, 13, true))
    @() sums(with(base, 4, odd, 13, int8(-2))), @() sums(with(base, 4, odd, 13, true))
    @() sums(with(base, 4, odd, 13, NaN)), @() sums(with(base, 4, odd, 13, true))
    @() sums(with(base, 13, 0)), @() sums(with(base, 13, false))
    @() sums(with(base, 13, single(0))), @() sums(with(base, 13, false))
    @() sums(with(base, 12, struct('Use2DTBuffers', 0))), @() sums(base)
    @() sums(with(base, 12, struct('Use2DTBuffers', uint8(7)))), @() sums(base)
    @() sums(with(base, 3, [size(I) 1])), @() sums(base)
    @() sums(with(base, 1, [I, I(:, 1)])), @() sums(base)
    @() sums(with(base, 3, [12 5 2], 1, reshape([I, I(:, 1:5)], 12, 5, 3))), ...
      @() sums(with(base, 3, [12 5 2]))
    % Thresholds only for the group lengths that occur (here 4).
    @() sums(with(base, 5, {[], [], [], base{5}{4}})), @() sums(base)
    @() patchseek(with(seek, 4, 0.9){:}), @() patchseek(with(seek, 4, 0){:})
    % GetW reads neither the window nor a transform, PHI no inverse along
    % the group.
    @() sums(with(getw, 11, zeros(3, 'single'), 7, A_nan)), @() sums(getw)
    @() sums(with(cells, 15, 'PHI', 10, H_inf)), @() sums(with(cells, 15, 'PHI'))
  };
  cofil_check_table(refused, same, @() isequal(patchseek(seek{:}), table));
  % Unread inputs are not checked: "GetW" needs no source, no transforms.
  E = stackop([], [], size(I), table, [], 3, [], [], 5, [], [], 1, true, '', 'GetW');
  assert(any(E(:) > 0));
end

% The estimate and weight sums of a stackop call.
function out = stackop_sums(args)
  out = cell(1, 2);
  [out{:}] = stackop(args{:});
end
