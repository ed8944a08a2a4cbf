<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ · Original subtitles</source>
            <translation>%1$@ · 원문 자막</translation>
        </message>
        <message>
            <source>· %1$@</source>
            <translation>· %1$@</translation>
        </message>
        <message>
            <source>Draggable</source>
            <translation>드래그 가능</translation>
        </message>
        <message>
            <source>Veltora Pro real-time subtitles</source>
            <translation>Veltora Pro 실시간 자막</translation>
        </message>
        <message>
            <source>Monitoring system sound, subtitles will be displayed in real time after the audio is played...</source>
            <translation>시스템 소리를 모니터링 중입니다. 오디오를 재생하면 자막이 실시간으로 표시됩니다…</translation>
        </message>
        <message>
            <source>Listening to sound, speaking or playing audio will display subtitles in real time...</source>
            <translation>소리를 듣고 있습니다. 말하거나 오디오를 재생하면 자막이 실시간으로 표시됩니다…</translation>
        </message>
        <message>
            <source>Markdown</source>
            <translation>Markdown</translation>
        </message>
        <message>
            <source>English</source>
            <translation>영어</translation>
        </message>
        <message>
            <source>Mandarin</source>
            <translation>중국어(보통화)</translation>
        </message>
        <message>
            <source>Japanese</source>
            <translation>일본어</translation>
        </message>
        <message>
            <source>Korean</source>
            <translation>한국어</translation>
        </message>
        <message>
            <source>French</source>
            <translation>프랑스어</translation>
        </message>
        <message>
            <source>Meeting minutes</source>
            <translation>회의록</translation>
        </message>
        <message>
            <source>Local speech recognition and bilingual subtitles, supporting microphone and system sound collection.</source>
            <translation>로컬 음성 인식과 이중 언어 자막, 마이크와 시스템 소리 수집을 지원합니다.</translation>
        </message>
        <message>
            <source>Audio source</source>
            <translation>오디오 소스</translation>
        </message>
        <message>
            <source>Phonetic language</source>
            <translation>음성 언어</translation>
        </message>
        <message>
            <source>Subtitle language</source>
            <translation>자막 언어</translation>
        </message>
        <message>
            <source>Floating font size</source>
            <translation>플로팅 글꼴 크기</translation>
        </message>
        <message>
            <source>Allow dragging of subtitle bar position</source>
            <translation>자막 바 위치 드래그 허용</translation>
        </message>
        <message>
            <source>Reset position</source>
            <translation>위치 재설정</translation>
        </message>
        <message>
            <source>Automatically summarize after stopping subtitles</source>
            <translation>자막을 중지한 후 자동으로 요약</translation>
        </message>
        <message>
            <source>The voice language must be consistent with the actual speech: when speaking Chinese, please select "Mandarin", and when listening to English, please select "English".</source>
            <translation>음성 언어는 실제 말하는 언어와 같아야 합니다. 중국어로 말할 때는 "중국어(보통화)"를, 영어를 들을 때는 "영어"를 선택하세요.</translation>
        </message>
        <message>
            <source>Supports microphone and system sound (screen and system audio recording permissions need to be granted). Speech recognition is performed locally; translation and summarization are handled by the selected engine.</source>
            <translation>마이크와 시스템 소리를 지원합니다(화면 및 시스템 오디오 녹음 권한이 필요합니다). 음성 인식은 로컬에서 수행되며, 번역과 요약은 선택한 엔진이 처리합니다.</translation>
        </message>
        <message>
            <source>Clear record</source>
            <translation>기록 지우기</translation>
        </message>
        <message>
            <source>Copy subtitle record</source>
            <translation>자막 기록 복사</translation>
        </message>
        <message>
            <source>Subtitle recording</source>
            <translation>자막 기록</translation>
        </message>
        <message>
            <source>After turning it on, the recognized voices and translations will appear here.</source>
            <translation>켜면 인식된 음성과 번역이 여기에 표시됩니다.</translation>
        </message>
        <message>
            <source>The voice and subtitles are both %1$@, and the original subtitles are currently displayed. Select another subtitle language to translate.</source>
            <translation>음성과 자막이 모두 %1$@이므로 현재 원문 자막을 표시합니다. 번역하려면 다른 자막 언어를 선택하세요.</translation>
        </message>
        <message>
            <source>Translated to %1$@</source>
            <translation>%1$@(으)로 번역</translation>
        </message>
        <message>
            <source>Error details</source>
            <translation>오류 세부 정보</translation>
        </message>
        <message>
            <source>Retry translation</source>
            <translation>번역 다시 시도</translation>
        </message>
        <message>
            <source>Click "Summary this subtitle", or turn on the switch above to automatically extract key points after stopping subtitles.</source>
            <translation>"이 자막 요약"을 클릭하거나 위의 스위치를 켜면 자막을 중지한 후 요점을 자동으로 추출합니다.</translation>
        </message>
        <message>
            <source>Waiting for the last few sentences to be translated, and then the summary will be automatically generated...</source>
            <translation>마지막 몇 문장의 번역을 기다리는 중입니다. 완료되면 요약이 자동으로 생성됩니다…</translation>
        </message>
        <message>
            <source>Summarizing the main points of this subtitle...</source>
            <translation>이번 자막의 요점을 요약하는 중…</translation>
        </message>
        <message>
            <source>Summary failed</source>
            <translation>요약 실패</translation>
        </message>
        <message>
            <source>Export Markdown</source>
            <translation>Markdown 내보내기</translation>
        </message>
        <message>
            <source>Continue to ask questions in the AI assistant</source>
            <translation>AI 어시스턴트에서 계속 질문하기</translation>
        </message>
        <message>
            <source>To summarize this subtitle</source>
            <translation>이 자막 요약</translation>
        </message>
        <message>
            <source>The minutes could not be saved to "%1$@": %2$@</source>
            <translation>회의록을 "%1$@"에 저장할 수 없습니다: %2$@</translation>
        </message>
    </context>
</TS>
