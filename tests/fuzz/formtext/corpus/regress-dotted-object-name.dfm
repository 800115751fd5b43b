object Fo.rm1: TForm1
  Left = 172
  Top = -191
  Big = 100000
  Huge = 10000000000
  Caption = 'Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics L•brary.'
  Color = 64
  Font.Color = clWindowText
  Font.Style = [fsBold, fsItalic]
  F = 1.5
  S = 2.25s
  C = 12.3456c
  D = 45000.5d
  W = 'wwwwwwwwwwwwwwwwwwwwwwwwwwPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPitemPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPwwwwwwwwwwww.........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcaf'#116' '#8364
  B = {
    0102FF}
  N = nil
  T = True
  Lines.Strings = (
    ''
    'it''s jsoined')
  L = (
    'a b '
    ''
    @string 'x'#180'y')
  Coll = <
    item
      Name = 'x'
    end>
  OnCreate = FormCreate
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
  inherited P: TPanel[3]
  end
end
