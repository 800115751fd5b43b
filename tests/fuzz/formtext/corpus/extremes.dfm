inherited Form1: TForm1[3]
  C1 = -922337203685477.5808c
  C2 = 922337203685477.5807c
  D1 = @double 4.1041391002302957e-207
  D2 = @double {000000000000F0FF}
  S1 = 1e-45s
  S2 = @single {0100C0FF}
  E1 = 1e+4000
  E2 = @extended {00000000000000C0FF7F}
  T1 = @date {000000000000F87F}
  W1 = #127#128#255
  W2 = @string 'a'#200 +
    'b'
  W3 = @wstring 'x'
  I1 = @int64 5
  I2 = $7F
  U = @utf8 'caf'#195#169
  X = @ident 'not an ident'
  Z = @null
  inline Frame1: TFrame
    Items = <
      item[2]
        A = @int16 1
      end>
  end
end
