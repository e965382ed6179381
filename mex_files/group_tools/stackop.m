% STACKOP  Apply one operation to every group of a match table.
%
%   [estimate_sum, weight_sum, weight_sq_sum, group_counts, group_weights_used] =
%     stackop(source, second_source, image_size, match_table, coef_thresholds,
%             block_size, fwd_block_matrix, inv_block_matrix,
%             fwd_group_transforms, inv_group_transforms, kaiser_window,
%             options, pow2_groups, threshold_type, method
%             [, group_weights [, callback_name]])
%
%   source, second_source  single images with the M rows of image_size
%                    [M N P], 2 or more columns and at least M*N*P values (the
%                    first ones are read; for P > 1 an array of more than 2
%                    dimensions needs N columns), or (for PHI_T) one column of
%                    stacked 3-D spectra; [] when not used.
%   image_size       [M N] or [M N P].
%   match_table      int32 d x G, e.g. from PATCHSEEK: column g lists the
%                    blocks of group g (1-based top-left indices), ending at
%                    its first 0.
%   coef_thresholds  cell; element k holds a single n^2 x k array of
%                    thresholds (t, g) or noise levels (w) for groups of k.
%   block_size       n.
%   fwd_block_matrix, inv_block_matrix  single A and B, n x n: a block X has
%                    the spectrum A*X*B; n^2 x n^2 (non-separable): A*X(:)
%                    with X read row by row.
%   fwd_group_transforms, inv_group_transforms  cells; element k holds the
%                    single k x k F and G for groups of k (along the group F*v
%                    and G'*t); fwd_group_transforms = {} uses the Haar pair
%                    and inv_group_transforms is then not read.
%   kaiser_window    single n x n window that multiplies every estimate
%                    (t, w, g, gNonSeparable2D and ef).
%   options          struct: Use2DTBuffers (flag, default true) caches
%                    block spectra; NumThreads is read and has no effect.
%   pow2_groups      flag: round every group length down to a power of 2.
%                    A flag is a logical or real numeric scalar, non-zero
%                    meaning true.
%   threshold_type   text: 'h...' hard thresholding, anything else soft.
%   method           't' threshold, 'w' Wiener against second_source, 'g' or
%                    'gNonSeparable2D' threshold with the weight 1/kept,
%                    'PHI' the 3-D spectra (n^2 x d x G), 'PHI_T' back from
%                    them, 'GetW' the weights alone, 'e' or 'ef' a function
%                    of your own on the blocks or spectra (case is ignored).
%                    Any other name is refused.
%   group_weights    single, one weight per group for g, gNonSeparable2D, ef
%                    and GetW (another class is refused).
%   callback_name    the name (text, not a handle) of the function of e and
%                    ef, which must be a name the host knows (exist is not
%                    0): a function file on the path, a built-in or a class;
%                    a script or other file of that name passes, then warns
%                    in every group. It is called once per
%                    group of k blocks as [est, w, w2, count] = f(stack1,
%                    stack2). The
%                    stacks are single n x n x k. For e, slice i is block i
%                    of source and of second_source (zeros without one), and
%                    est, w and w2, single n x n x k, are added as they are:
%                    w and w2 are per-pixel weights, not scalars. For ef,
%                    slice i is slot i of the group's 3-D spectrum (the
%                    blocks' 2-D spectra, A*X*B, transformed along the
%                    group) transposed: slice(a, b) holds coefficient (b, a).
%                    est is read back in the same layout; w and w2 must be
%                    returned as for e but are not used: the weight is
%                    group_weights(g), else 1/max(count, 1), times
%                    kaiser_window. count is a numeric scalar. When f fails
%                    the group adds nothing and a warning cofil:callbackFailed
%                    is given (cofil:badCallbackResult when its results cannot
%                    be read), which warning('off', id) silences.
%
%   estimate_sum ./ weight_sum is the aggregated estimate for t, w, g,
%   gNonSeparable2D and ef; PHI and PHI_T leave weight_sum at zero (a call
%   for no output gives estimate_sum as ans). group_counts
%   holds the kept count (g) or the function's scalar (e, ef) per group and
%   group_weights_used the weight applied (t, w, g, ef); -1 where none.
%
%   Refused before any work, with cofil:badInput and a message that names the
%   input and quotes what was passed: fewer than 15 or more than 17 inputs,
%   more than 5 outputs; an image_size of other than 2 or 3 elements ("Input
%   array should be 2D or 3D"); an unknown method ("Processing method
%   unknown! ..."); a table index outside the image or a block that leaves
%   it; a missing or wrongly sized block matrix, group transform, threshold
%   array or window for a group length that occurs; a NaN or Inf entry in a
%   block matrix, a group transform or the window that the method reads, and
%   an all-zero window; an image source or second source whose rows (or
%   columns a slice) are not those of image_size, or that holds fewer values
%   than image_size needs; a missing or unknown
%   callback_name for e and ef. Entries are checked for NaN, Inf and zeros
%   only where the method reads them (GetW reads no matrix and no window, e
%   no matrix, PHI no inv_group_transforms, PHI_T no fwd_group_transforms
%   matrix).
%
%   See also PATCHSEEK.
