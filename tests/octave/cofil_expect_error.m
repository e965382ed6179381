function cofil_expect_error(fn, expected_id, expected_text)
%COFIL_EXPECT_ERROR  FN() must raise an error with identifier EXPECTED_ID
%   whose message contains EXPECTED_TEXT.
  try
    fn();
  catch err
    if ~strcmp(err.identifier, expected_id) || isempty(strfind(err.message, expected_text))
      error('test:wrongError', 'expected %s "%s", got %s "%s"', expected_id, ...
            expected_text, err.identifier, err.message);
    end
    return;
  end
  error('test:noError', 'expected error %s "%s" was not raised', expected_id, expected_text);
end
