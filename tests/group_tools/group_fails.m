function [estimate, weight, weight_sq, count] = group_fails(first, second)
%GROUP_FAILS  A group function that always raises an error.
  error('test:groupFails', 'this group function fails on purpose');
end
