function [estimate, weight, weight_sq, count] = group_echo(first, second)
%GROUP_ECHO  A group function for stackop's call-out: the first stack back
%   as the estimate, unit weights, the second stack as squared weights, and
%   the group's length as its count.
  estimate = first;
  weight = ones(size(first), 'single');
  weight_sq = second;
  count = size(first, 3);
end
