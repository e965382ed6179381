function H = cofil_haar_matrix(k)
%COFIL_HAAR_MATRIX  K x K orthonormal Haar matrix whose rows follow the Haar
%   pair's output order (the DC first, then the details coarse to fine).
  H = zeros(k);
  for j = 1:k
    e = zeros(k, 1);
    e(j) = 1;
    H(:, j) = haar_forward(e);
  end
end

function out = haar_forward(v)
  n = numel(v);
  out = zeros(n, 1);
  while n > 1
    a = (v(1:2:n) + v(2:2:n)) / sqrt(2);
    d = (v(1:2:n) - v(2:2:n)) / sqrt(2);
    out(n/2+1:n) = d;
    v = a;
    n = n / 2;
  end
  out(1) = v(1);
end
