object Form1: TForm1
  Left = 172
  Top = -191
  Big = 100000
  Huge = 10000000000
  Caption = 'Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics Library.'
  Color = 64
  Font.Color = clWindowText
  Font.Style = [fsBold, fsItalic]
  F = @ident ''
end
