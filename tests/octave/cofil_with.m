function args = cofil_with(args, varargin)
%COFIL_WITH  ARGS with some elements replaced: cofil_with(args, k, value, ...)
%   sets args{k} = value for each pair.
  for i = 1:2:numel(varargin)
    args{varargin{i}} = varargin{i + 1};
  end
end
