function p = cofil_psnr(reference, estimate)
%COFIL_PSNR  Peak signal-to-noise ratio in dB of ESTIMATE against REFERENCE,
%   both scaled to [0, 1].
  err = double(reference(:)) - double(estimate(:));
  p = 10 * log10(1 / mean(err .^ 2));
end
