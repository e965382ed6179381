function args = sharpen_profile(sigma, exponent)
%SHARPEN_PROFILE  Inputs 2 ... 19 of COFIL_THR_SHARPEN_VAR for 8 x 8 blocks:
%   the grayscale first stage's default profile, a double window, and the
%   alpha-rooting exponent.
  prof = cofil_default_profile(sigma);
  args = prof.ht;
  args{15} = double(args{15});
  args{end + 1} = exponent;
end
