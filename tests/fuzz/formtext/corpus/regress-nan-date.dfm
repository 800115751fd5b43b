object Form1: TForm1
  Left = 172
  Top = -191
  Big = 100000
  Huge = @date {00E414EE5B3DFF7F}
end
