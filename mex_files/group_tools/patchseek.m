% PATCHSEEK  Block matching: the closest blocks around each reference block.
%
%   match_table = patchseek(image, ref_indices, block_size, search_radius,
%                           slice_radius, max_group_size, match_threshold,
%                           parity_mode, options)
%   [match_table, match_distances] = patchseek(...)
%
%   image            single M x N image, or M x N x D stack of slices.
%   ref_indices      int32, 1-based linear indices of the top-left pixels of
%                    the reference blocks (row + col*M + slice*M*N + 1).
%   block_size       v: blocks are v x v.
%   search_radius    e >= 0: the window spans 2e+1 block positions (one
%                    pixel apart) down and across
%                    around the reference, shifted inward at the borders.
%   slice_radius     t >= 0: the window spans 2t+1 slices the same way.
%   max_group_size   N2: rows of the outputs.
%   match_threshold  a candidate is kept only when its distance is below it
%                    (and, once the list is full, below the last entry).
%   parity_mode      1: only candidates with the reference's row and column
%                    parity; 2: only those where exactly one differs; any
%                    other value: every candidate.
%   options          a struct; its field NumThreads is read and has no effect.
%   Scalars are double and truncated toward zero.
%
%   Column r of match_table (int32, N2 x R) lists the reference itself, then
%   the accepted candidates by increasing sum of squared differences; a later
%   candidate of equal distance stands behind earlier ones. Rows past the end
%   of a list hold 0. match_distances (single, N2 x R) holds the distances and
%   is made only when exactly two outputs are requested. A reference whose
%   block does not fit its slice is reported on a line of its own, "Invalid
%   reference block (partially located outside the image). Block index r"
%   (r its position in ref_indices), and its column stays zero.
%
%   Refused before any work, with cofil:badInput and a message that names the
%   input and quotes what was passed: other than 9 inputs, more than 2
%   outputs; an image that is not real single, or of other than 2 or 3
%   dimensions ("Input array should be 2D or 3D"); ref_indices that are not
%   int32 or not linear indices of the image; a block_size, search_radius,
%   slice_radius or max_group_size that is not one finite double within the
%   int range, whose integer part is below 1 (block_size, max_group_size), or
%   a radius below 0 as passed (-0.4 too); a match_threshold or parity_mode that is not one real
%   double.
%
%   See also STACKOP.
