object Form1: TForm1
  Left = 172
  Top = 191
  Width = 762
  Height = 222
  Caption = 'Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics Library.'
  Color = 64
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object LMDScrollText2: TLMDScrollText
    Left = 280
    Top = 24
    Width = 463
    Height = 105
    Bevel.Mode = bmCustom
    Color = clBlack
    Font.Charset = ANSI_CHARSET
    Font.Color = clYellow
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = []
    Font3D.LightColor = 4227327
    Font3D.ShadowColor = 64
    Font3D.Style = tdRaisedShadow
    Interval = 300
    Lines.Strings = (
      'one'
      @string '  two '#180)
    ParentColor = False
    ParentFont = False
    Steps = 2000
    Transparent = True
  end
  object LMDPanelFill2: TLMDPanelFill
    Left = 6
    Top = 2
    Width = 743
    Height = 187
    Bevel.Mode = bmCustom
    FillObject.Bitmap.Data = {
      4A000000424D4A00000000000000420000002800000002000000020000000100
      08000000000008000000130B0000130B000003000000000000000000FF0000FF
      0000FF0000000001000002010000}
    FillObject.Style = sfBitmap
    FillObject.TileMode = tmNone
    TabOrder = 0
    object LMDScrollText3: TLMDScrollText
      Left = 332
      Top = 18
      Width = 399
      Height = 25
      Alignment = taLeftJustify
      Bevel.Mode = bmCustom
      Color = clBlack
      Font.Charset = ANSI_CHARSET
      Font.Color = clNavy
      Font.Height = -15
      Font.Name = 'Arial'
      Font.Style = [fsBold]
      Font3D.LightColor = 4227327
      Font3D.LightDepth = 16
      Font3D.ShadowColor = 15801
      Font3D.ShadowDepth = 2
      Font3D.Style = tdPColorRaised
      Interval = 40
      Lines.Strings = (
        'one'
        @string '  two '#180)
      ParentColor = False
      ParentFont = False
      Steps = 1000
      Transparent = True
    end
    object LMDScrollText4: TLMDScrollText
      Left = 262
      Top = 132
      Width = 475
      Height = 49
      Bevel.Mode = bmCustom
      Color = clBlack
      Font.Charset = ANSI_CHARSET
      Font.Color = clYellow
      Font.Height = -12
      Font.Name = 'Arial'
      Font.Style = []
      Font3D.LightColor = 4227327
      Font3D.ShadowColor = 64
      Font3D.Style = tdRaisedShadow
      Interval = 20
      Lines.Strings = (
        'one'
        @string '  two '#180)
      ParentColor = False
      ParentFont = False
      Steps = 6000
      Transparent = True
    end
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
    Left = 256
    Top = 16
  end
end
