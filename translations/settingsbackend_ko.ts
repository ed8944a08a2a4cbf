<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ / %2$@ chars remaining</source>
            <translation>%1$@ / %2$@자 남음</translation>
        </message>
        <message>
            <source>Zero-config cloud translation</source>
            <translation>설정 없는 클라우드 번역</translation>
        </message>
        <message>
            <source>Sign in to translate through Veltora Cloud with automatic model routing. No API key or endpoint setup is needed.</source>
            <translation>로그인하면 모델을 자동으로 선택하는 Veltora Cloud로 번역할 수 있습니다. API 키나 엔드포인트 설정이 필요 없습니다.</translation>
        </message>
        <message>
            <source>Use Custom API Key (BYOK)</source>
            <translation>사용자 API 키 사용 (BYOK)</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>로그아웃</translation>
        </message>
        <message>
            <source>Cloud translation quota</source>
            <translation>클라우드 번역 한도</translation>
        </message>
        <message>
            <source>Use Veltora Cloud</source>
            <translation>Veltora Cloud 사용</translation>
        </message>
        <message>
            <source>Switch to Custom Model (BYOK)</source>
            <translation>사용자 모델로 전환 (BYOK)</translation>
        </message>
        <message>
            <source>Refresh status</source>
            <translation>상태 새로 고침</translation>
        </message>
        <message>
            <source>Manage account</source>
            <translation>계정 관리</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>다시 로그인</translation>
        </message>
        <message>
            <source>Credential security</source>
            <translation>자격 증명 보안</translation>
        </message>
        <message>
            <source>Encrypted in the system keyring</source>
            <translation>시스템 키링에 암호화하여 저장</translation>
        </message>
        <message>
            <source>Account session tokens, OpenAI-compatible API keys, and DeepL keys are stored in the system keyring (Secret Service) instead of plaintext preference files.</source>
            <translation>계정 세션 토큰, OpenAI 호환 API 키, DeepL 키는 일반 텍스트 설정 파일이 아니라 시스템 키링(Secret Service)에 저장됩니다.</translation>
        </message>
        <message>
            <source>Translation style</source>
            <translation>번역 스타일</translation>
        </message>
        <message>
            <source>Glossary (valid only for LLM)</source>
            <translation>용어집 (LLM에만 적용)</translation>
        </message>
        <message>
            <source>One line per line, format "original text = translation". Lines starting with # are ignored.</source>
            <translation>한 줄에 하나씩 &quot;원문 = 번역&quot; 형식으로 입력합니다. #으로 시작하는 줄은 무시됩니다.</translation>
        </message>
        <message>
            <source>Engine mode</source>
            <translation>엔진 모드</translation>
        </message>
        <message>
            <source>Routing preset</source>
            <translation>라우팅 프리셋</translation>
        </message>
        <message>
            <source>Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) anytime, or enter a staging gateway URL in Settings → Account.</source>
            <translation>이 빌드에는 아직 클라우드 게이트웨이 URL이 설정되어 있지 않습니다. 언제든 사용자 모델(BYOK)로 전환하거나 설정 → 계정에서 스테이징 게이트웨이 URL을 입력할 수 있습니다.</translation>
        </message>
        <message>
            <source>Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).</source>
            <translation>설정 → 계정에서 로그인하여 Veltora Cloud를 활성화하거나 사용자 모델(BYOK)로 전환하세요.</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)</source>
            <translation>LLM (OpenAI 호환: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>모델</translation>
        </message>
        <message>
            <source>Turn off model inference to speed up (thinking: disabled)</source>
            <translation>모델 추론을 꺼서 속도 향상 (thinking: disabled)</translation>
        </message>
        <message>
            <source>According to actual measurements, the speed can be increased by about 3 times. If the endpoint used does not accept this parameter, it will be automatically removed and retried without manual shutdown.</source>
            <translation>실측 결과 속도가 약 3배 빨라집니다. 엔드포인트가 이 매개변수를 받지 않으면 자동으로 빼고 다시 시도하므로 직접 끌 필요가 없습니다.</translation>
        </message>
        <message>
            <source> (Native interfaces such as Ollama can be left blank)</source>
            <translation> (Ollama 같은 로컬 인터페이스는 비워 둘 수 있음)</translation>
        </message>
        <message>
            <source>Hide API key</source>
            <translation>API 키 숨기기</translation>
        </message>
        <message>
            <source>Show API key</source>
            <translation>API 키 표시</translation>
        </message>
        <message>
            <source>API keys are stored encrypted in the system keyring (Secret Service).</source>
            <translation>API 키는 시스템 키링(Secret Service)에 암호화되어 저장됩니다.</translation>
        </message>
        <message>
            <source>The system keyring did not save the API key, so the key saved before stays in use: %1$@. Veltora Pro tries again at your next change.</source>
            <translation>시스템 키링이 API 키를 저장하지 못해 이전에 저장한 키를 계속 사용합니다: %1$@. 다음에 변경할 때 Veltora Pro가 다시 시도합니다.</translation>
        </message>
        <message>
            <source>Test connection and model capabilities</source>
            <translation>연결 및 모델 기능 테스트</translation>
        </message>
        <message>
            <source>Model capability (actual measurement)</source>
            <translation>모델 기능 (실측)</translation>
        </message>
        <message>
            <source>Capabilities come from actual requests for the current interface. Hover over a failed item to see why.</source>
            <translation>기능은 현재 인터페이스에 보낸 실제 요청으로 확인한 것입니다. 실패한 항목에 포인터를 올리면 이유가 표시됩니다.</translation>
        </message>
        <message>
            <source>To be tested</source>
            <translation>테스트 전</translation>
        </message>
        <message>
            <source>After clicking the button above, small requests will be used to verify each item; you need to re-check after modifying the Base URL or model.</source>
            <translation>위 버튼을 누르면 작은 요청으로 각 항목을 확인합니다. Base URL이나 모델을 바꾸면 다시 확인해야 합니다.</translation>
        </message>
        <message>
            <source>Text generation</source>
            <translation>텍스트 생성</translation>
        </message>
        <message>
            <source>Visual understanding</source>
            <translation>시각 이해</translation>
        </message>
        <message>
            <source>Structured output</source>
            <translation>구조화된 출력</translation>
        </message>
        <message>
            <source>Close reasoning</source>
            <translation>추론 끄기</translation>
        </message>
        <message>
            <source>Testing text, visual and interface capabilities...</source>
            <translation>텍스트, 시각 및 인터페이스 기능을 테스트하는 중...</translation>
        </message>
        <message>
            <source>The connection is normal · %1$@/4 capabilities confirmed</source>
            <translation>연결 정상 · 기능 %1$@/4개 확인됨</translation>
        </message>
        <message>
            <source>Chrome and Edge extension</source>
            <translation>Chrome 및 Edge 확장 프로그램</translation>
        </message>
        <message>
            <source>Load the Veltora Pro extension from the Veltora Pro web site into Chrome, Edge or Chromium, then connect it to this computer here.</source>
            <translation>Veltora Pro 웹사이트에서 Veltora Pro 확장 프로그램을 Chrome, Edge 또는 Chromium에 설치한 다음 여기에서 이 컴퓨터에 연결하세요.</translation>
        </message>
        <message>
            <source>Connect extension</source>
            <translation>확장 프로그램 연결</translation>
        </message>
        <message>
            <source>Could not connect the extension. Install Veltora Pro in %1$@ and try again.</source>
            <translation>확장 프로그램을 연결할 수 없습니다. Veltora Pro를 %1$@에 설치한 뒤 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Extension connected</source>
            <translation>확장 프로그램 연결됨</translation>
        </message>
        <message>
            <source>Relaunch</source>
            <translation>다시 열기</translation>
        </message>
        <message>
            <source>Check browser</source>
            <translation>브라우저 확인</translation>
        </message>
        <message>
            <source>Browser not installed</source>
            <translation>브라우저 미설치</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>확인 중…</translation>
        </message>
        <message>
            <source>Browser not checked</source>
            <translation>브라우저 확인 전</translation>
        </message>
        <message>
            <source>Browser scripting ready</source>
            <translation>브라우저 스크립트 준비됨</translation>
        </message>
        <message>
            <source>Browser not running</source>
            <translation>브라우저가 실행 중이 아님</translation>
        </message>
        <message>
            <source>Webpage required</source>
            <translation>웹페이지 필요</translation>
        </message>
        <message>
            <source>Browser scripting disabled</source>
            <translation>브라우저 스크립트 꺼짐</translation>
        </message>
        <message>
            <source>Automation permission required</source>
            <translation>자동화 권한 필요</translation>
        </message>
        <message>
            <source>Browser check failed</source>
            <translation>브라우저 확인 실패</translation>
        </message>
        <message>
            <source>Actual test support</source>
            <translation>실측 지원</translation>
        </message>
        <message>
            <source>The actual test failed</source>
            <translation>실측 실패</translation>
        </message>
        <message>
            <source>Not tested yet</source>
            <translation>아직 테스트하지 않음</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is up to date.</source>
            <translation>Veltora Pro v%1$@은(는) 최신 버전입니다.</translation>
        </message>
        <message>
            <source>New version v%1$@ is available.</source>
            <translation>새 버전 v%1$@을(를) 사용할 수 있습니다.</translation>
        </message>
        <message>
            <source>New version v%1$@ is available: %2$@</source>
            <translation>새 버전 v%1$@을(를) 사용할 수 있습니다: %2$@</translation>
        </message>
        <message>
            <source>Download v%1$@</source>
            <translation>v%1$@ 다운로드</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>업데이트 확인</translation>
        </message>
        <message>
            <source>Software update</source>
            <translation>소프트웨어 업데이트</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>자동으로 업데이트 확인</translation>
        </message>
        <message>
            <source>Share anonymous usage statistics</source>
            <translation>익명 사용 통계 공유</translation>
        </message>
        <message>
            <source>Sends the app version, a few milestones, and crash reports. Never your text, account, or device details.</source>
            <translation>앱 버전, 몇 가지 이용 단계, 충돌 보고서를 보냅니다. 텍스트, 계정, 기기 정보는 절대 보내지 않습니다.</translation>
        </message>
    </context>
</TS>
