function cofil_call_outputs(count, fn, varargin)
%COFIL_CALL_OUTPUTS  Calls FN(VARARGIN{:}) asking for COUNT outputs, so that a
%   call with more outputs than a module makes can stand in a table row.
  out = cell(1, count);
  [out{:}] = fn(varargin{:});
end
