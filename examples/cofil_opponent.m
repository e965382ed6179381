function [A, offset, channel_sigmas] = cofil_opponent()
%COFIL_OPPONENT  The opponent colour transform the colour demo uses:
%   opp = A * rgb + offset maps [0, 1] RGB into [0, 1] in every channel
%   (the stages clip to [0, 1]). The rows of A are orthogonal, so white noise
%   of standard deviation sigma in RGB stays white and independent, with
%   standard deviation sigma * channel_sigmas(c) in channel c.
  A = [1/3, 1/3, 1/3; 1/2, 0, -1/2; 1/4, -1/2, 1/4];
  offset = [0; 0.5; 0.5];
  channel_sigmas = sqrt(sum(A .^ 2, 2))';
end
