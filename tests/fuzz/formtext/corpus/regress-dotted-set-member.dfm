object Form1: TForm1
  Left = 172
  Top = -191
  Big = 100000
  Huge = 10000000000
  Caption = 'Veÿÿÿÿÿÿÿÿls :.: Orlim Libraries & Orlim9 Graphics Library.'
  ColFalseor = 64
  Font.Color = clWindowText
  Font.Style = [fsB.old, fsItalic]
  F = 1.5
  S = 2.25s
  C = 12.3456c
  D = 450  OnCreate = FormCreate
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
  inherited P: TPanel[3]
  end
end
