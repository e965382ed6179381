function err = cofil_refusal(call, outputs, label)
%COFIL_REFUSAL  The error that CALL() raises when asked for OUTPUTS results;
%   the test fails, naming LABEL, when it raises none.
  out = cell(1, outputs);
  try
    if outputs == 0
      call();
    else
      [out{:}] = call();
    end
  catch err
    return;
  end
  error('test:noError', '%s: the call with %d outputs raised no error', label, outputs);
end
