object Form1: TForm1
  Left = 172
end
