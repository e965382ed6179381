function w = cofil_kaiser_window(n, beta)
%COFIL_KAISER_WINDOW  n x n separable Kaiser window with shape parameter beta.
  if n == 1
    w = 1;
    return;
  end
  t = 2 * (0:n-1)' / (n - 1) - 1;
  k = besseli(0, beta * sqrt(1 - t .^ 2)) / besseli(0, beta);
  w = k * k';
end
