<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recognizing, translate the entire sentence after a pause...</source>
            <translation>인식 중, 잠시 멈춘 뒤 문장 전체를 번역합니다...</translation>
        </message>
        <message>
            <source>Translating the entire sentence…</source>
            <translation>문장 전체를 번역하는 중…</translation>
        </message>
        <message>
            <source>Original subtitles</source>
            <translation>원문 자막</translation>
        </message>
        <message>
            <source>Translation not yet completed</source>
            <translation>번역이 아직 완료되지 않았습니다</translation>
        </message>
        <message>
            <source>The original text has been retained</source>
            <translation>원문을 보존했습니다</translation>
        </message>
        <message>
            <source>System audio</source>
            <translation>시스템 오디오</translation>
        </message>
        <message>
            <source>Microphone + System Audio</source>
            <translation>마이크 + 시스템 오디오</translation>
        </message>
        <message>
            <source>Small</source>
            <translation>작게</translation>
        </message>
        <message>
            <source>Medium</source>
            <translation>보통</translation>
        </message>
        <message>
            <source>Large</source>
            <translation>크게</translation>
        </message>
        <message>
            <source>Cancel startup</source>
            <translation>시작 취소</translation>
        </message>
        <message>
            <source>Stop subtitles</source>
            <translation>자막 중지</translation>
        </message>
        <message>
            <source>Turn on real-time subtitles</source>
            <translation>실시간 자막 켜기</translation>
        </message>
        <message>
            <source>Preparing for speech recognition...</source>
            <translation>음성 인식을 준비하는 중...</translation>
        </message>
        <message>
            <source>Listening to microphone</source>
            <translation>마이크를 듣는 중</translation>
        </message>
        <message>
            <source>Listening to system sounds</source>
            <translation>시스템 소리를 듣는 중</translation>
        </message>
        <message>
            <source>Listening to microphone and system sounds</source>
            <translation>마이크와 시스템 소리를 듣는 중</translation>
        </message>
        <message>
            <source>Get ready and start listening</source>
            <translation>준비되면 듣기를 시작합니다</translation>
        </message>
        <message>
            <source>Caption translation returned no text.</source>
            <translation>자막 번역이 텍스트를 반환하지 않았습니다.</translation>
        </message>
        <message>
            <source>Summary returns empty</source>
            <translation>요약이 비어 있습니다</translation>
        </message>
        <message>
            <source>[%1$@] %2$@
Translation: %3$@</source>
            <translation>[%1$@] %2$@
번역: %3$@</translation>
        </message>
        <message>
            <source>System dictation needs to be turned on</source>
            <translation>시스템 받아쓰기를 켜야 합니다</translation>
        </message>
        <message>
            <source>Microphone permission required</source>
            <translation>마이크 권한이 필요합니다</translation>
        </message>
        <message>
            <source>Speech recognition permission required</source>
            <translation>음성 인식 권한이 필요합니다</translation>
        </message>
        <message>
            <source>Requires screen and system audio recording permissions</source>
            <translation>화면 및 시스템 오디오 녹음 권한이 필요합니다</translation>
        </message>
        <message>
            <source>Subtitles are limited by the system</source>
            <translation>자막이 시스템에 의해 제한되었습니다</translation>
        </message>
        <message>
            <source>The current voice language is not ready yet</source>
            <translation>현재 음성 언어가 아직 준비되지 않았습니다</translation>
        </message>
        <message>
            <source>No microphone available</source>
            <translation>사용할 수 있는 마이크가 없습니다</translation>
        </message>
        <message>
            <source>Voice not recognized yet</source>
            <translation>아직 음성이 인식되지 않았습니다</translation>
        </message>
        <message>
            <source>Speech recognition has been interrupted</source>
            <translation>음성 인식이 중단되었습니다</translation>
        </message>
        <message>
            <source>The system has Siri and dictation turned off, and real-time subtitles are temporarily unable to recognize sounds. Please enable dictation in "System Settings → Keyboard → Dictation", wait until the selected language is ready, and then return here to try again.</source>
            <translation>시스템에서 Siri와 받아쓰기가 꺼져 있어 실시간 자막이 소리를 인식할 수 없습니다. "시스템 설정 → 키보드 → 받아쓰기"에서 받아쓰기를 켜고 선택한 언어가 준비될 때까지 기다린 후 여기로 돌아와 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use the microphone in "System Settings → Privacy &amp; Security → Microphone" and try again.</source>
            <translation>"시스템 설정 → 개인정보 보호 및 보안 → 마이크"에서 Veltora Pro의 마이크 사용을 허용한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Please allow Veltora Pro to use speech recognition in "System Settings → Privacy &amp; Security → Speech Recognition" and try again.</source>
            <translation>"시스템 설정 → 개인정보 보호 및 보안 → 음성 인식"에서 Veltora Pro의 음성 인식 사용을 허용한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Capturing system sounds requires the macOS "Screen and System Audio Recording" permission. Please enable Veltora Pro permissions in the system settings, restart the application if necessary and try again.</source>
            <translation>시스템 소리를 캡처하려면 macOS의 "화면 및 시스템 오디오 녹음" 권한이 필요합니다. 시스템 설정에서 Veltora Pro의 권한을 켜고, 필요하면 앱을 다시 시작한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The system has restricted microphone or speech recognition permissions. Please check screen time or device management limits; managed devices may require contacting an administrator.</source>
            <translation>시스템이 마이크 또는 음성 인식 권한을 제한했습니다. 스크린 타임이나 기기 관리 제한을 확인하세요. 관리되는 기기는 관리자에게 문의해야 할 수 있습니다.</translation>
        </message>
        <message>
            <source>The local recognition service has no language resource for the selected voice language. Speech is recognized on this computer in English (US), from the package pocketsphinx-en-us: select an English voice language, or install that package if it is missing, and try again.</source>
            <translation>로컬 인식 서비스에 선택한 음성 언어의 언어 리소스가 없습니다. 이 컴퓨터는 English (US) 음성만 인식합니다(패키지 pocketsphinx-en-us). 영어 음성 언어를 선택하거나, 패키지가 없다면 설치한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Please select an available microphone in the sound settings of your desktop (Input) and try again.</source>
            <translation>데스크톱의 사운드 설정(입력)에서 사용할 수 있는 마이크를 선택한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>No voice was recognized this time. Please check the microphone input and try again by speaking into the microphone.</source>
            <translation>이번에는 음성이 인식되지 않았습니다. 마이크 입력을 확인하고 마이크에 대고 말하면서 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The system speech recognition service is temporarily unable to continue. This subtitle record has been retained and can be tried again.</source>
            <translation>시스템 음성 인식 서비스를 일시적으로 계속할 수 없습니다. 이번 자막 기록은 보존되었으며 다시 시도할 수 있습니다.</translation>
        </message>
        <message>
            <source>Open dictation settings</source>
            <translation>받아쓰기 설정 열기</translation>
        </message>
        <message>
            <source>Turn on microphone permission</source>
            <translation>마이크 권한 켜기</translation>
        </message>
        <message>
            <source>Turn on voice recognition permissions</source>
            <translation>음성 인식 권한 켜기</translation>
        </message>
        <message>
            <source>Turn on screen recording and system audio permissions</source>
            <translation>화면 녹화 및 시스템 오디오 권한 켜기</translation>
        </message>
        <message>
            <source>Open sound settings</source>
            <translation>사운드 설정 열기</translation>
        </message>
        <message>
            <source>Open system settings</source>
            <translation>시스템 설정 열기</translation>
        </message>
    </context>
</TS>
