function cofil_check_table(refused, same, alive)
%COFIL_CHECK_TABLE  Runs a module family's table of refused calls and of
%   equivalences, and checks after every row that the host still answers.
%   REFUSED: rows {call, identifier, text}; the call must raise an error with
%            that identifier whose message contains the text.
%   SAME:    rows {call, reference}; both are called and must give the same
%            class, size and bits (NaN where the reference has NaN).
%   ALIVE:   a handle returning true when a good call still gives its result.
  for k = 1:rows(refused)
    cofil_expect_error(refused{k, 1}, refused{k, 2}, refused{k, 3});
    assert(alive(), 'host no longer answers after refused row %d', k);
  end
  for k = 1:rows(same)
    got = same{k, 1}();
    want = same{k, 2}();
    if ~(strcmp(class(got), class(want)) && isequaln(got, want))
      error('test:notSame', 'equivalence row %d differs from its reference', k);
    end
    assert(alive(), 'host no longer answers after equivalence row %d', k);
  end
end
