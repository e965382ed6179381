function [estimate, weight, weight_sq, count] = group_wrong_class(first, second)
%GROUP_WRONG_CLASS  A group function whose stacks come back as double.
  estimate = double(first);
  weight = double(first);
  weight_sq = double(second);
  count = 1;
end
