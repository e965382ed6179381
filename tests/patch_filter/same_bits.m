% SAME_BITS  True when two numeric arrays have the same class, size and bits.
function same = same_bits(x, y)
  same = strcmp(class(x), class(y)) && isequal(size(x), size(y)) && ...
         isequal(typecast(x(:), 'uint8'), typecast(y(:), 'uint8'));
end
