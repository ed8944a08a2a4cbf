<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The desktop's accessibility bus is on. Applications that were already open must be restarted before Veltora Pro can read their text.</source>
            <translation>데스크톱의 손쉬운 사용 버스를 켰습니다. 이미 열려 있는 앱은 다시 시작해야 Veltora Pro가 텍스트를 읽을 수 있습니다.</translation>
        </message>
        <message>
            <source>The desktop's accessibility bus could not be turned on. Make sure the at-spi2-core package is installed and Veltora Pro runs inside your desktop session, then try again.</source>
            <translation>데스크톱의 손쉬운 사용 버스를 켤 수 없습니다. at-spi2-core 패키지가 설치되어 있고 Veltora Pro가 데스크톱 세션 안에서 실행 중인지 확인한 뒤 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Veltora Pro cannot read other applications while the desktop's accessibility bus is off, so it does not see what you select or type there. Click "%1$@" below to turn it on; applications opened before that must be restarted before they can be read.</source>
            <translation>데스크톱의 손쉬운 사용 버스가 꺼져 있는 동안 Veltora Pro는 다른 앱을 읽을 수 없어, 그 앱에서 선택하거나 입력한 내용을 볼 수 없습니다. 아래의 "%1$@"을(를) 클릭해 켜 주세요. 그 전에 열려 있던 앱은 다시 시작해야 읽을 수 있습니다.</translation>
        </message>
        <message>
            <source>Install the apertium package</source>
            <translation>apertium 패키지를 설치하세요</translation>
        </message>
        <message>
            <source>Install %1$@</source>
            <translation>%1$@ 패키지를 설치하세요</translation>
        </message>
        <message>
            <source>Offline translator</source>
            <translation>오프라인 번역기</translation>
        </message>
        <message>
            <source>Install an offline translator</source>
            <translation>오프라인 번역기를 설치하세요</translation>
        </message>
        <message>
            <source>Install its language data</source>
            <translation>해당 언어 데이터를 설치하세요</translation>
        </message>
        <message>
            <source>The offline language data for %1$@ → %2$@ is not installed. %3$@, or choose a configured DeepL / LLM backend.</source>
            <translation>%1$@ → %2$@ 오프라인 언어 데이터가 설치되지 않았습니다. %3$@. 또는 구성된 DeepL / LLM 백엔드를 선택하세요.</translation>
        </message>
        <message>
            <source>The offline translator is not installed. %1$@, or choose a configured DeepL / LLM backend.</source>
            <translation>오프라인 번역기가 설치되지 않았습니다. %1$@. 또는 구성된 DeepL / LLM 백엔드를 선택하세요.</translation>
        </message>
        <message>
            <source>%1$@ does not support %2$@ → %3$@. Please use the DeepL or LLM backend instead.</source>
            <translation>%1$@은(는) %2$@ → %3$@을(를) 지원하지 않습니다. DeepL 또는 LLM 백엔드를 사용하세요.</translation>
        </message>
        <message>
            <source>%1$@ (offline / free)</source>
            <translation>%1$@ (오프라인 / 무료)</translation>
        </message>
        <message>
            <source>Supported, but the offline language data is not installed yet. %1$@.</source>
            <translation>지원되지만 오프라인 언어 데이터가 아직 설치되지 않았습니다. %1$@.</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and still show nothing must be restarted to be read.</source>
            <translation>손쉬운 사용 버스가 켜졌습니다. 이미 열려 있던 앱에서 아무것도 표시되지 않으면 다시 시작해야 읽을 수 있습니다.</translation>
        </message>
        <message>
            <source>The accessibility bus is on. Applications that were already open and are not on it yet must be restarted to be read: %1$@.</source>
            <translation>손쉬운 사용 버스가 켜졌습니다. 이미 열려 있었지만 아직 버스에 연결되지 않은 앱은 다시 시작해야 읽을 수 있습니다: %1$@.</translation>
        </message>
        <message>
            <source>, </source>
            <translation>, </translation>
        </message>
    </context>
</TS>
